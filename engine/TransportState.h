#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tavro
{
    /** What the step clocks need of the host's play head, read once per block. */
    struct TransportState
    {
        /** The host installed a play head for this block. */
        bool hasPlayHead = false;

        /** The play head gave a usable position: a finite tempo and a finite
            quarter-note position. Without one the clocks stand still. */
        bool hasPosition = false;

        /** The transport plays or records. */
        bool isRunning = false;

        double bpm = 0.0;
        double ppqPosition = 0.0;

        /** Reads the play head once. Audio thread; no allocation. */
        static TransportState fromPlayHead (juce::AudioPlayHead* playHead);
    };
} // namespace tavro
