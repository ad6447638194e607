#include "engine/TrackManager.h"

#include "engine/FMVoice.h"
#include "engine/ParameterSet.h"
#include "engine/StepArithmetic.h"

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

void TrackManager::process (const TransportState& transport, int sampleIndex)
{
    auto* stepSlice = activeStepParams.load (std::memory_order_relaxed);
    auto* timeSlice = activeTimeParams.load (std::memory_order_relaxed);
    auto* skipSlice = activeSkipParams.load (std::memory_order_relaxed);

    if (voice == nullptr || ! transport.hasPlayHead || timeline == nullptr
        || stepSlice == nullptr || timeSlice == nullptr || skipSlice == nullptr)
        return;

    if (voice->scheduledTrigger == (double) sampleIndex)
    {
        voice->triggerScheduledHit();
        voice->scheduledTrigger = -1.0;
    }

    // Without a usable position (none, or before 0) the clock stands still, but a sounding
    // hit goes on and decays: holding its last sample would put a constant offset on the
    // outputs for as long as the position is missing.
    if (transport.hasPosition)
        runClock (transport, timeline->ppqAtSample[(size_t) sampleIndex], stepSlice, timeSlice, skipSlice);

    if (! voice->idle)
        voice->process();
}

void TrackManager::runClock (const TransportState& transport, double ppq, ParamSlot* stepSlice, ParamSlot* timeSlice, ParamSlot* skipSlice)
{
    if (ppq < 0.0)
        return;

    const int speed = (int) speedValue->load (std::memory_order_relaxed);
    const float stepLen = stepLengths[speed - 1];
    const double length = lengthValue->load (std::memory_order_relaxed);

    // A position too far out to hold a step (an absurd host value, or a timeline that
    // overflowed) stands the clock still like a missing position.
    const double stepPosition = ppq / (double) stepLen;
    if (! std::isfinite (stepPosition))
        return;

    const int step = stepTracker.stepAt (stepPosition, length);

    if (! transport.isRunning)
    {
        currentStep.store (step, std::memory_order_relaxed);
    }
    else
    {
        // A step fires at 0.99 * Time of its length, in a window 0.001 quarter notes wide.
        const float timeFrac = normalisedStoreValue (timeSlice[step]);
        const float threshold = (float) ((double) (stepLen * timeFrac) * 0.99);
        const double phase = stepFmod (ppq, (double) stepLen, stepPosition);

        if (threshold <= phase && phase <= (double) threshold + 0.001)
        {
            if (! fired)
            {
                currentStep.store (step, std::memory_order_relaxed);
                fired = true;

                const int mask = (int) maskValue->load (std::memory_order_relaxed) & 0xffff;

                if (((mask >> step) & 1) != 0)
                {
                    const float draw = skipRandom.nextFloat();
                    if (draw >= normalisedStoreValue (skipSlice[step]))
                        voice->triggerVoice (stepSlice + step * ParameterSet::numStepValues);
                }
            }
        }
        else
        {
            fired = false;
        }
    }

    // The gain moves only while the clock runs, like the steps.
    const float target = toggleValue->load (std::memory_order_relaxed) != 0.0f ? 1.0f : 0.0f;
    if (gain != target)
        gain = gain * 0.974f + target * 0.026f;
}
