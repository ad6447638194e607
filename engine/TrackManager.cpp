#include "engine/TrackManager.h"

#include "engine/FMVoice.h"
#include "engine/PatternStore.h"

#include <algorithm>
#include <cmath>

const int TrackManager::division[10] = { 2, 3, 4, 6, 8, 12, 16, 24, 32, 48 };

namespace
{
    // 4 / division in single precision, as the clock computes a step's length.
    const float stepLengths[10] = { 4.0f / 2, 4.0f / 3, 4.0f / 4, 4.0f / 6, 4.0f / 8, 4.0f / 12, 4.0f / 16, 4.0f / 24, 4.0f / 32, 4.0f / 48 };

    /** A Time or Skip object's normalised value. Their range is 0 to 1 and linear, where the
        normalised value is the plain value itself, so the plain value is read directly
        instead of through the virtual range conversion on every sample. */
    float normalisedStoreValue (const TrackManager::ParamSlot& slot) noexcept
    {
        return static_cast<const juce::AudioParameterFloat&> (*slot).get();
    }
}

const juce::StringArray TrackManager::divisionStr { "/2", "/1.5", "x1", "x1.5", "x2", "x3", "x4", "x6", "x8", "x12" };

void TrackManager::pointAt (ParamSlot* stepSlice, ParamSlot* timeSlice, ParamSlot* skipSlice) noexcept
{
    activeStepParams.store (stepSlice);
    activeTimeParams.store (timeSlice);
    activeSkipParams.store (skipSlice);
}

tavro::StepGrid TrackManager::readGrid (ParamSlot* timeSlice) const noexcept
{
    tavro::StepGrid grid;
    grid.stepLen = stepLengths[(int) speedValue->load (std::memory_order_relaxed) - 1];
    grid.length = lengthValue->load (std::memory_order_relaxed);

    for (int s = 0; s < tavro::StepGrid::numSteps; ++s)
        grid.setTime (s, normalisedStoreValue (timeSlice[s]));

    return grid;
}

int TrackManager::planPiece (const tavro::TransportState& transport, int firstSample, int numSamples, Hit* hits, float* gains) noexcept
{
    auto* stepSlice = activeStepParams.load (std::memory_order_relaxed);
    auto* timeSlice = activeTimeParams.load (std::memory_order_relaxed);
    auto* skipSlice = activeSkipParams.load (std::memory_order_relaxed);

    if (voice == nullptr || ! transport.hasPlayHead || timeline == nullptr
        || stepSlice == nullptr || timeSlice == nullptr || skipSlice == nullptr)
    {
        std::fill (gains, gains + numSamples, gain);
        return -1;
    }

    // The pending MIDI hit starts on its sample, before a sequenced hit on the same one.
    int count = 0;
    int midiSample = -1;
    const double pending = voice->scheduledTrigger;

    if (pending >= (double) firstSample && pending < (double) (firstSample + numSamples) && pending == std::floor (pending))
    {
        midiSample = (int) pending - firstSample;
        voice->scheduledTrigger = -1.0;
    }

    auto addHit = [&] (int i, ParamSlot* stepValues)
    {
        if (midiSample >= 0 && midiSample <= i)
        {
            hits[count++] = { midiSample, nullptr };
            midiSample = -1;
        }

        if (stepValues != nullptr)
            hits[count++] = { i, stepValues };
    };

    // Without a usable position (none, or before 0) the clock stands still, but a sounding
    // hit goes on and decays: holding its last sample would put a constant offset on the
    // outputs for as long as the position is missing. The gain stands still with the clock.
    if (! transport.hasPosition)
    {
        std::fill (gains, gains + numSamples, gain);
        addHit (numSamples, nullptr);
        return count;
    }

    const auto grid = readGrid (timeSlice);
    const tavro::StepWindowScan scan (grid, timeline->ppqAtSample.data() + firstSample, numSamples, transport.bpm >= 0.0);

    if (! transport.isRunning)
    {
        if (const int step = scan.lastStep(); step >= 0)
            currentStep.store (step, std::memory_order_relaxed);
    }
    else
    {
        // A step fires at 0.99 * Time of its length, in a window 0.001 quarter notes wide,
        // on the window's first sample, when its mask bit is set and it passes its skip draw.
        const int mask = (int) maskValue->load (std::memory_order_relaxed) & 0xffff;

        fired = scan.findEntries (fired, [&] (int i, int step)
        {
            currentStep.store (step, std::memory_order_relaxed);

            if (((mask >> step) & 1) != 0 && skipRandom.nextFloat() >= normalisedStoreValue (skipSlice[step]))
                addHit (i, stepSlice + tavro::PatternStore::stepValueInTrack (step, 0));
        });
    }

    addHit (numSamples, nullptr);

    // The mute gain moves on every sample that has a step, until it reaches its target or a
    // value the smoothing no longer changes; from there on it stays.
    const float target = toggleValue->load (std::memory_order_relaxed) != 0.0f ? 1.0f : 0.0f;
    int i = 0;

    for (; i < numSamples && gain != target; ++i)
    {
        if (scan.isClocked (i))
        {
            const float next = gain * 0.974f + target * 0.026f;
            if (next == gain)
                break;

            gain = next;
        }

        gains[i] = gain;
    }

    std::fill (gains + i, gains + numSamples, gain);
    return count;
}
