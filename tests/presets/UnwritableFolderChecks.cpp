// Run by UnwritableFolderTest in a child process as an unprivileged user (root may write
// anywhere), with HOME prepared by the parent and given in TAVRO_PRESETS_CHILD_HOME. Run
// alone it skips everything.

#include "PresetTestSupport.h"
#include "presets/UserPresetListModel.h"
#include "presets/UserPresetRow.h"

#include <unistd.h>

using namespace tavro::PresetTesting;

namespace
{
    struct ChildFixture : public ChildHomeFixture
    {
        void SetUp() override
        {
            const char* childHome = std::getenv ("TAVRO_PRESETS_CHILD_HOME");

            if (childHome == nullptr || ::geteuid() == 0)
                GTEST_SKIP() << "runs only as the unprivileged child of UnwritableFolderTest";

            useHome (childHome);
        }
    };

    void expectUnavailableAndInert (ChildFixture& f)
    {
        f.processor->setCurrentProgram (3);
        const auto before = stateOf (*f.processor);
        f.processor->stateLoadedFlag = false;

        for (int i = 0; i < 16; ++i)
        {
            auto& r = f.row (i);
            EXPECT_EQ (findLabel (r)->getText(), UserPresetRow::unavailableText()) << i;

            for (const char* text : { "L", "S", "E" })
            {
                EXPECT_FALSE (findButton (r, text)->isEnabled()) << i << text;
                click (*findButton (r, text));
            }

            EXPECT_EQ (findLabel (r)->getCurrentTextEditor(), nullptr) << "no rename on an unavailable slot";
        }

        EXPECT_EQ (stateOf (*f.processor), before);
        EXPECT_FALSE (f.processor->stateLoadedFlag.load());
    }
} // namespace

TEST_F (ChildFixture, DocumentsFolderNotWritable)
{
    show();
    expectUnavailableAndInert (*this);
    EXPECT_FALSE (home.getChildFile ("Documents").exists());
}

TEST_F (ChildFixture, PresetFolderNotWritable)
{
    show();
    expectUnavailableAndInert (*this);
}

TEST_F (ChildFixture, FolderTurnsReadOnlyWhileShown)
{
    show();
    auto& slotOne = row (0);
    const auto file = presetFolder().getChildFile ("TL1presetUser 1.bin");
    ASSERT_TRUE (file.existsAsFile());

    click (*findButton (slotOne, "S"));
    const auto saved = contentOf (file);
    ASSERT_EQ (saved, stateOf (*processor));

    ASSERT_EQ (::chmod (presetFolder().getFullPathName().toRawUTF8(), 0555), 0);
    processor->setCurrentProgram (3);
    ASSERT_NE (stateOf (*processor), saved);

    // The save cannot write its temporary file: the preset stays as it was, and the row
    // says so.
    click (*findButton (slotOne, "S"));
    EXPECT_EQ (contentOf (file), saved);
    EXPECT_EQ (findLabel (slotOne)->getText(), UserPresetRow::saveFailedText());

    // The rename cannot move the file: the row keeps its name.
    typeName (slotOne, "Renamed");
    EXPECT_EQ (findLabel (slotOne)->getText(), "User 1");
    EXPECT_TRUE (file.existsAsFile());

    // Reading still works.
    click (*findButton (slotOne, "L"));
    EXPECT_EQ (stateOf (*processor), saved);

    ASSERT_EQ (::chmod (presetFolder().getFullPathName().toRawUTF8(), 0755), 0);
}

TEST_F (ChildFixture, AReadOnlyPresetFileIsNotReplaced)
{
    show();
    const auto file = presetFolder().getChildFile ("TL2presetUser 2.bin");
    ASSERT_TRUE (file.replaceWithText ("kept"));
    ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0444), 0);

    click (*findButton (row (1), "S"));
    EXPECT_EQ (file.loadFileAsString(), "kept");
}
