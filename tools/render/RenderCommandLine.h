#pragma once

#include "tools/render/RenderSettings.h"

namespace tavro
{
    /** The render program's command line: options in, settings out. */
    class RenderCommandLine
    {
    public:
        /** Parses `args` (without the program name) into `settings`. Numbers must be plain
            and within their ranges, a program one of the `numPrograms` factory programs; the
            failure message names the offending option. Sets `helpRequested` for --help or -h. */
        static juce::Result parse (const juce::StringArray& args, RenderSettings& settings, bool& helpRequested, int numPrograms);

        /** The usage text printed for --help. */
        static juce::String usage (int numPrograms);
    };
} // namespace tavro
