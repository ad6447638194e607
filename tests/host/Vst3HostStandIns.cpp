/*
 * Implements the shared helpers that the host-value cases call. processor queries the audio
 * processor from the component, and prepare brings it to processing. process runs a block, and
 * expectStillWorks checks the plug-in after a bad call. prepare must come before process.
 */
#include "Vst3HostStandIns.h"

namespace Vst3HostCalls
{
    FUnknownPtr<Vst::IAudioProcessor> processor (DirectInstance& d) { return FUnknownPtr<Vst::IAudioProcessor> (d.component); }

    void prepare (DirectInstance& d)
    {
        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, preparedBlock, 48000.0 };
        ASSERT_EQ (processor (d)->setupProcessing (setup), kResultTrue);
        for (int32 bus = 0; bus < outputBuses; ++bus)
            ASSERT_EQ (d.component->activateBus (Vst::kAudio, Vst::kOutput, bus, true), kResultTrue);
        ASSERT_EQ (d.component->activateBus (Vst::kEvent, Vst::kInput, 0, true), kResultTrue);
        // Activation comes after setup and bus activation, with setProcessing last, which is the
        // order the VST3 processing states require.
        ASSERT_EQ (d.component->setActive (true), kResultOk);
        ASSERT_EQ (processor (d)->setProcessing (true), kResultTrue);
    }

    tresult process (DirectInstance& d, Block& block) { return processor (d)->process (block.data); }

    void expectStillWorks (DirectInstance& d)
    {
        Vst::ParameterInfo info {};
        EXPECT_EQ (d.controller->getParameterInfo (0, info), kResultTrue) << "the controller after the call";

        // Deactivating lets prepare run setupProcessing again; the result is unchecked because the
        // component may already be inactive.
        d.component->setActive (false);
        prepare (d);

        Events notes;
        Vst::Event note {};
        note.type = Vst::Event::kNoteOnEvent;
        note.noteOn.pitch = 60;
        note.noteOn.velocity = 1.0f;
        notes.addEvent (note);

        Block block (preparedBlock);
        block.data.inputEvents = &notes;
        EXPECT_EQ (process (d, block), kResultTrue) << "a block after the call";
        // written requires the plug-in to overwrite the 0.5 fill at both ends of every channel
        // while the note plays.
        EXPECT_TRUE (block.written());
        EXPECT_TRUE (block.finite());
        d.component->setActive (false);
    }

    ::testing::AssertionResult sameSize (const ViewRect& a, const ViewRect& b)
    {
        // Only width and height are compared, so a moved view of the same size still matches.
        if (a.getWidth() == b.getWidth() && a.getHeight() == b.getHeight())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the view is " << b.getWidth() << " x " << b.getHeight() << ", not " << a.getWidth() << " x "
                                             << a.getHeight();
    }

    std::ostream& operator<< (std::ostream& os, const HostValueCase& c) { return os << c.name; }

    std::string caseName (const ::testing::TestParamInfo<HostValueCase>& info) { return info.param.name; }
}
