#pragma once

#include "engine/PluginProcessor.h"
#include "tools/programs/ProgramDefinition.h"

namespace tavro
{
    /** Turns a program definition into the processor state it describes, and that state into
        the blob the resource table embeds. Runs the real processor, so a blob is exactly what
        the saver writes for that sound. Message thread. */
    class ProgramBuilder
    {
    public:
        /** Sets every host parameter and every pattern-store value of `processor` from the
            definition (defaults where it says nothing), with a parameter tree and a pattern tree
            laid out as in a new instance, pattern A's masks, speeds and lengths in the live
            track parameters, "PATTERN" at 0 and no active pattern. Nothing the processor held
            before survives, so the result does not depend on the factory program it started
            with. */
        static void apply (const ProgramDefinition& definition, VEXDrumAudioProcessor& processor);

        /** A new processor with the definition applied, saved with getStateInformation. */
        static juce::MemoryBlock buildBlob (const ProgramDefinition& definition);
    };
} // namespace tavro
