#pragma once

#include "engine/PluginProcessor.h"
#include "tools/render/MidiFileSchedule.h"
#include "support/OfflinePlayHead.h"
#include "tools/render/RenderReport.h"
#include "tools/render/RenderSettings.h"

#include <memory>

namespace tavro
{
    /** Runs the instrument in-process without a host: builds a processor, loads a program or
        a state file, plays a MIDI file into it on an offline transport and writes its seven
        output buses to WAV files ("main.wav" and "aux1.wav" to "aux6.wav", each stereo as
        the bus is; the aux buses carry the same signal on both channels). Message thread. */
    class OfflineRenderer
    {
    public:
        /** Renders `processor`, or a new one when it is null. */
        explicit OfflineRenderer (const RenderSettings& settings, std::unique_ptr<VEXDrumAudioProcessor> processor = nullptr);
        ~OfflineRenderer();

        /** Selects the program or loads the state file, and reads the MIDI file, as the
            settings ask. Fails with a message when a file cannot be read, the plug-in refuses
            the state file (the message names the file and says why) or the program does not
            exist. */
        juce::Result load();

        /** The processor, for callers that set parameters or the pattern store before render(). */
        VEXDrumAudioProcessor& getProcessor() noexcept { return *processor; }

        /** Prepares the processor and renders the settings' bars block by block into the
            output folder, which is created when missing. Call once. */
        juce::Result render (RenderReport& report);

        /** Length of `bars` bars of 4/4, rounded to whole samples. */
        static juce::int64 samplesForBars (int bars, double bpm, double sampleRate) noexcept;

    private:
        juce::Result loadSound();
        juce::Result loadStateFile (const juce::File& file);

        RenderSettings settings;
        OfflinePlayHead playHead;
        MidiFileSchedule midi;
        juce::String soundDescription { "start-up state" };
        std::unique_ptr<VEXDrumAudioProcessor> processor;

        JUCE_DECLARE_NON_COPYABLE (OfflineRenderer)
    };
} // namespace tavro
