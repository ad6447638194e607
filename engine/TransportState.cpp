#include "engine/TransportState.h"

#include <cmath>

namespace tavro
{
    TransportState TransportState::fromPlayHead (juce::AudioPlayHead* playHead)
    {
        TransportState state;

        if (playHead == nullptr)
            return state;

        state.hasPlayHead = true;

        const auto position = playHead->getPosition();
        if (! position.hasValue())
            return state;

        const auto bpm = position->getBpm();
        const auto ppq = position->getPpqPosition();

        // A position without tempo or quarter-note position, or with a value that is not
        // finite, would pin the timeline to one spot and re-fire the same step every block.
        if (! bpm.hasValue() || ! ppq.hasValue() || ! std::isfinite (*bpm) || ! std::isfinite (*ppq))
            return state;

        state.hasPosition = true;
        state.isRunning = position->getIsPlaying() || position->getIsRecording();
        state.bpm = *bpm;
        state.ppqPosition = *ppq;
        return state;
    }
} // namespace tavro
