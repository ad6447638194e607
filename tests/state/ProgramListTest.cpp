// The factory programs: the embedded "preset" + stem + "_bin" blobs, named by their stems,
// selected by index (host indices are checked), the fourteenth loaded by a new instance.

#include "state/StateTestSupport.h"
#include "engine/StateBlobValidator.h"

#include <gtest/gtest.h>

#if __has_include(<BinaryData.h>)
 #include <BinaryData.h>
 // Without the generated resource header, programsInTable returns nothing and the fixture's SetUp
 // skips every test.
 #define TAVRO_HAS_RESOURCES 1
#else
 #define TAVRO_HAS_RESOURCES 0
#endif

using namespace tavro::StateTest;

namespace
{
    // The test ProgramList.NewInstanceReportsProgram0WhileHoldingProgram13 uses defaultProgram as
    // a zero-based index.
    constexpr int expectedPrograms = 27;
    constexpr int defaultProgram = 13;

    struct Program
    {
        juce::String stem;
        juce::MemoryBlock blob;
    };

    /** The factory blobs straight from the resource table, in table order. */
    std::vector<Program> programsInTable()
    {
        std::vector<Program> programs;
       #if TAVRO_HAS_RESOURCES
        // Scans every named resource and keeps only names that start with "preset" and end with
        // "_bin". The stem drops those 6 and 4 characters, so a name "presetAbc_bin" yields the
        // stem "Abc".
        for (int k = 0; k < BinaryData::namedResourceListSize; ++k)
        {
            const juce::String name (BinaryData::namedResourceList[k]);
            if (! name.startsWith ("preset") || ! name.endsWith ("_bin"))
                continue;

            int size = 0;
            const char* data = BinaryData::getNamedResource (BinaryData::namedResourceList[k], size);
            // jmax keeps a negative reported size from turning into a huge size_t.
            programs.push_back ({ name.substring (6, name.length() - 4), juce::MemoryBlock (data, (size_t) juce::jmax (0, size)) });
        }
       #endif
        return programs;
    }

    class ProgramList : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A build without resources reports no programs, so these tests skip instead of
            // failing.
            if (proc->getNumPrograms() == 0)
                GTEST_SKIP() << "the build embeds no factory programs";
        }

        std::unique_ptr<VEXDrumAudioProcessor> proc = makeProcessor();
    };
}

TEST_F (ProgramList, HasTheTableProgramsNamedByTheirStems)
{
    const auto table = programsInTable();
    ASSERT_EQ (proc->getNumPrograms(), expectedPrograms);
    ASSERT_EQ ((int) table.size(), expectedPrograms);

    int withBlank = 0, withoutBlank = 0;

    for (int i = 0; i < expectedPrograms; ++i)
    {
        const auto& stem = table[(size_t) i].stem;
        // The shown name is the stem with each underscore replaced by a blank.
        EXPECT_EQ (proc->getProgramName (i), stem.replace ("_", " ")) << i;
        EXPECT_FALSE (proc->getProgramName (i).containsChar ('_')) << i;
        (stem.containsChar ('_') ? withBlank : withoutBlank)++;
    }

    // Both counts must be nonzero so the table exercises both the replacing and the unchanged
    // case.
    EXPECT_GT (withBlank, 0) << "some stem should show a blank";
    EXPECT_GT (withoutBlank, 0) << "some stem should be shown unchanged";
}

TEST_F (ProgramList, EveryProgramBlobIsWellFormedAndResavesIdentically)
{
    const auto table = programsInTable();
    ASSERT_EQ ((int) table.size(), expectedPrograms);

    for (int i = 0; i < expectedPrograms; ++i)
    {
        const auto& blob = table[(size_t) i].blob;
        ASSERT_GT (blob.getSize(), 0u) << table[(size_t) i].stem << " is empty";
        // The structure check must accept each blob before it is loaded.
        ASSERT_TRUE (tavro::StateBlobValidator::isWellFormed (blob.getData(), blob.getSize())) << table[(size_t) i].stem;

        // The flag is cleared first, so only this program's load can set it.
        proc->stateLoadedFlag = false;
        proc->setCurrentProgram (i);
        ASSERT_TRUE (proc->stateLoadedFlag.load()) << table[(size_t) i].stem;

        // Round trip: the save loaded into a second instance must save to the same bytes.
        const auto first = save (*proc);
        auto other = makeProcessor();
        load (*other, first);
        EXPECT_TRUE (sameBytes (save (*other), first)) << table[(size_t) i].stem;
    }
}

TEST_F (ProgramList, NewInstanceReportsProgram0WhileHoldingProgram13)
{
    // A fresh instance reports program 0 even though it holds program 13's state.
    EXPECT_EQ (proc->getCurrentProgram(), 0);

    auto other = makeProcessor();
    juce::Random random (5);
    // Randomising first shows that selecting program 13 overwrites everything; afterwards the
    // save, store and host values must all match the fresh instance.
    randomise (*other, random);
    other->setCurrentProgram (defaultProgram);
    EXPECT_EQ (other->getCurrentProgram(), defaultProgram);

    EXPECT_TRUE (sameBytes (save (*proc), save (*other)));
    EXPECT_EQ (storeValues (*proc), storeValues (*other));
    EXPECT_EQ (hostValues (*proc), hostValues (*other));

    // The default program is not program 0.
    auto first = makeProcessor();
    first->setCurrentProgram (0);
    EXPECT_FALSE (sameBytes (save (*first), save (*proc)));
}

TEST_F (ProgramList, SelectingAProgramLoadsItAndMakesItsPatternLive)
{
    const auto table = programsInTable();
    ASSERT_GT ((int) table.size(), 5);

    selectActivePattern (*proc, 2);
    proc->stateLoadedFlag = false;
    proc->setCurrentProgram (5);

    EXPECT_EQ (proc->getCurrentProgram(), 5);
    // The pattern parameter is read back as a float and rounded to get the selected pattern index.
    const int selected = juce::roundToInt (proc->patternValue->load());
    EXPECT_EQ (proc->activePattern.load(), selected);
    EXPECT_TRUE (liveTracksHoldPattern (*proc, selected));
    EXPECT_TRUE (proc->stateLoadedFlag.load());

    auto reference = makeProcessor();
    load (*reference, table[5].blob);
    EXPECT_TRUE (sameBytes (save (*proc), save (*reference)));
    // This also shows that the match with the table blob is not only the default state.
    EXPECT_FALSE (sameBytes (save (*proc), save (*makeProcessor()))) << "program 5 differs from the default one";
}

TEST_F (ProgramList, IndicesOutOfRangeDoNothing)
{
    proc->setCurrentProgram (4);
    selectActivePattern (*proc, 3);
    proc->stateLoadedFlag = false;
    const auto before = save (*proc);
    const auto names = [this]
    {
        juce::StringArray all;
        for (int i = 0; i < proc->getNumPrograms(); ++i)
            all.add (proc->getProgramName (i));
        return all;
    };
    const auto namesBefore = names();

    // Covers one below the range, one past the end, far out and the most negative int. None of
    // them may change the current program, the active pattern, the flag, the saved bytes or any
    // name.
    for (int index : { -1, expectedPrograms, 1000, std::numeric_limits<int>::min() })
    {
        proc->setCurrentProgram (index);
        EXPECT_EQ (proc->getCurrentProgram(), 4) << index;
        EXPECT_EQ (proc->activePattern.load(), 3) << index;
        EXPECT_FALSE (proc->stateLoadedFlag.load()) << index;
        EXPECT_TRUE (proc->getProgramName (index).isEmpty()) << index;
        proc->changeProgramName (index, "Nope");
    }

    EXPECT_EQ (names(), namesBefore);
    EXPECT_TRUE (sameBytes (save (*proc), before));
}

TEST_F (ProgramList, RenamedProgramShowsUnderscoresAsBlanks)
{
    const auto others = proc->getProgramName (3);
    // The stored name keeps the underscore, and getProgramName shows it as a blank; the
    // neighbouring program is unaffected.
    proc->changeProgramName (2, "My_Kit");
    EXPECT_EQ (proc->getProgramName (2), "My Kit");
    EXPECT_EQ (proc->getProgramName (3), others);
}
