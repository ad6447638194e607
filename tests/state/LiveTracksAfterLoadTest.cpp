// The live "ACTIVE TRACK " parameters around a load. A state load, a program change and the
// construction put the loaded pattern's masks, speeds and lengths into them at once and mark
// that pattern active, so an edit or automation that comes before the first audio block is
// not overwritten by it and survives a save and reload.

#include "state/StateTestSupport.h"

#include <gtest/gtest.h>

using namespace tavro::StateTest;

namespace
{
    enum class Load
    {
        construction,
        program,
        state
    };

    /** A processor just after the load, before any audio block. The loaded state selects
        pattern 2, whose stored tracks differ from the live ones saved with it. */
    std::unique_ptr<VEXDrumAudioProcessor> loadedBy (Load kind)
    {
        auto proc = makeProcessor();

        if (kind == Load::program)
            proc->setCurrentProgram (3);

        if (kind == Load::state)
        {
            auto source = makeProcessor();
            setPlain (*source, tavro::ParameterIds::pattern, 2.0f);
            load (*proc, save (*source));
        }

        return proc;
    }

    void renderOneBlock (VEXDrumAudioProcessor& proc)
    {
        proc.prepareToPlay (48000.0, 256);
        juce::AudioBuffer<float> buffer (proc.getTotalNumOutputChannels(), 256);
        juce::MidiBuffer midi;
        proc.processBlock (buffer, midi);
    }

    const struct Edit
    {
        const char* suffix;
        float plain;
    } edits[] = { { " MASK", 0x0f0f }, { " LENGTH", 13 }, { " SPEED", 2 } };

    std::string loadName (const ::testing::TestParamInfo<Load>& info)
    {
        const char* names[] = { "Construction", "ProgramChange", "StateLoad" };
        return names[(int) info.param];
    }
}

class LiveTracksAfterLoad : public ::testing::TestWithParam<Load>
{
};

TEST_P (LiveTracksAfterLoad, HoldTheLoadedPatternAtOnce)
{
    const auto proc = loadedBy (GetParam());
    const int selected = juce::roundToInt (proc->patternValue->load());

    if (GetParam() == Load::state)
        EXPECT_EQ (selected, 2);

    EXPECT_EQ (proc->activePattern.load(), selected);
    EXPECT_TRUE (liveTracksHoldPattern (*proc, selected));
    EXPECT_TRUE (proc->stateLoadedFlag.load());
}

TEST_P (LiveTracksAfterLoad, EditBeforeTheFirstBlockSurvivesItAndASaveAndReload)
{
    const auto proc = loadedBy (GetParam());
    const int selected = proc->activePattern.load();

    for (int lane = 1; lane <= 6; ++lane)
        for (const auto& edit : edits)
        {
            ASSERT_NE (plainOf (hostParameter (*proc, tavro::ParameterIds::track (lane, edit.suffix))), edit.plain) << lane << edit.suffix;
            setPlain (*proc, tavro::ParameterIds::track (lane, edit.suffix), edit.plain);
        }

    renderOneBlock (*proc);

    auto reloaded = makeProcessor();
    load (*reloaded, save (*proc));

    for (auto* p : { proc.get(), reloaded.get() })
    {
        const auto* which = p == proc.get() ? "after a block" : "after a save and reload";
        EXPECT_EQ (p->activePattern.load(), selected) << which;
        EXPECT_TRUE (liveTracksHoldPattern (*p, selected)) << which;

        for (int lane = 1; lane <= 6; ++lane)
            for (const auto& edit : edits)
                EXPECT_EQ (plainOf (hostParameter (*p, tavro::ParameterIds::track (lane, edit.suffix))), edit.plain) << which << ", lane " << lane << edit.suffix;
    }
}

INSTANTIATE_TEST_SUITE_P (Loads, LiveTracksAfterLoad, ::testing::Values (Load::construction, Load::program, Load::state), loadName);
