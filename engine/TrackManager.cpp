#include "engine/TrackManager.h"

#include "engine/FMVoice.h"
#include "engine/ParameterSet.h"

#include <cmath>

const int TrackManager::division[10] = { 2, 3, 4, 6, 8, 12, 16, 24, 32, 48 };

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

    const double ppq = timeline->ppqAtSample[(size_t) sampleIndex];
    if (ppq < 0.0)
        return;

    const int speed = (int) speedValue->load (std::memory_order_relaxed);
    const float stepLen = 4.0f / (float) division[speed - 1];
    const double length = lengthValue->load (std::memory_order_relaxed);
    const int step = (int) std::fmod (ppq / (double) stepLen, length);
    const float timeFrac = timeSlice[step]->getValue();

    if (! transport.hasPosition)
        return;

    if (! transport.isRunning)
    {
        currentStep.store (step, std::memory_order_relaxed);
    }
    else
    {
        // A step fires at 0.99 * Time of its length, in a window 0.001 quarter notes wide.
        const float threshold = (float) ((double) (stepLen * timeFrac) * 0.99);
        const double phase = std::fmod (ppq, (double) stepLen);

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
                    if (draw >= skipSlice[step]->getValue())
                        voice->triggerVoice (stepSlice + step * ParameterSet::numStepValues);
                }
            }
        }
        else
        {
            fired = false;
        }
    }

    const float target = toggleValue->load (std::memory_order_relaxed) != 0.0f ? 1.0f : 0.0f;
    if (gain != target)
        gain = gain * 0.974f + target * 0.026f;

    if (! voice->idle)
        voice->process();
}
