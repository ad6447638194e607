#pragma once

#include "tools/programs/ProgramDefinition.h"

namespace tavro
{
    /** Reads the line-based text format of the factory program definitions (described in
        resources/programs/definitions/README.md). Strict on purpose: anything it does not
        understand is an error naming the line, so a slip of the keyboard cannot quietly change
        a factory program. */
    class ProgramParser
    {
    public:
        /** Fills `result` from `text`. On failure the message starts with "line N: " and
            `result` is left partly filled. */
        static juce::Result parse (const juce::String& text, ProgramDefinition& result);

        /** The format's name of the voice setting at `index` of step-modulation index order
            ("level" ... "algo"). */
        static const char* settingName (int index);
    };
} // namespace tavro
