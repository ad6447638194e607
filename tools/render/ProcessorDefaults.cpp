/*
 * Resets a processor to its default values: each host parameter goes through the host-notifying
 * setter, the five extra parameter stores are set directly, then activePattern becomes -1.
 */
#include "tools/render/ProcessorDefaults.h"

void ProcessorDefaults::resetAll (VEXDrumAudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());

    for (auto* store : { &processor.stepParams, &processor.timeParams, &processor.skipParams,
                         &processor.maskParams, &processor.speedLengthParams })
        for (auto& p : *store)
            p->setValue (p->getDefaultValue());

    processor.activePattern.store (-1);
}
