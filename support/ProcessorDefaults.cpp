/*
 * Puts a processor back to its defaults: each host parameter through the host-notifying setter,
 * then each object in the pattern store's five collections, then no active pattern.
 */
#include "support/ProcessorDefaults.h"

void tavro::ProcessorDefaults::resetAll (VEXDrumAudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());

    auto& store = processor.patternStore;

    for (auto* objects : { &store.stepParams, &store.timeParams, &store.skipParams, &store.maskParams, &store.speedLengthParams })
        for (auto& object : *objects)
            object->setValue (object->getDefaultValue());

    // The next block reloads the live track parameters from the store.
    processor.activePattern.store (-1);
}
