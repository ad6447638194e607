/*
 * Turns the render tool's arguments into a RenderSettings and supplies the matching help text.
 * parse walks the arguments once. It treats --help, -h and --stopped as flags and every other
 * accepted option as taking the next argument. The first problem ends parsing with a message
 * naming the option. Numbers go through strict helpers that reject surrounding spaces, trailing
 * text and out-of-range values, and paths resolve against the working directory; settings not
 * given keep their defaults, except the output folder.
 */
#include "tools/render/RenderCommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace tavro
{
    namespace
    {
        /** The whole text must be a decimal integer within [min, max]. */
        bool parseInteger (const juce::String& text, long min, long max, int& result)
        {
            // Comparing the trimmed text with the original rejects padded input such as " 4",
            // which strtol would otherwise accept by skipping leading whitespace.
            const auto utf8 = text.trim().toStdString();
            if (utf8.empty() || utf8 != text.toStdString())
                return false;

            char* end = nullptr;
            // Cleared first so that an ERANGE overflow seen below comes from this call and not an
            // earlier one.
            errno = 0;
            const long value = std::strtol (utf8.c_str(), &end, 10);

            // The end-pointer test rejects partial parses such as "4x" or "4.5". The range is
            // checked on the long, before narrowing to int.
            if (errno != 0 || *end != '\0' || value < min || value > max)
                return false;

            result = (int) value;
            return true;
        }

        /** The whole text must be a finite number within [min, max]. */
        bool parseNumber (const juce::String& text, double min, double max, double& result)
        {
            const auto utf8 = text.trim().toStdString();
            if (utf8.empty() || utf8 != text.toStdString())
                return false;

            char* end = nullptr;
            errno = 0;
            // strtod also accepts exponent forms such as "1e3"; "inf" and "nan" parse fully, so
            // the isfinite test is what rejects them.
            const double value = std::strtod (utf8.c_str(), &end);

            if (errno != 0 || *end != '\0' || ! std::isfinite (value) || value < min || value > max)
                return false;

            result = value;
            return true;
        }

        juce::File fileFromArgument (const juce::String& path)
        {
            return juce::File::getCurrentWorkingDirectory().getChildFile (path);
        }
    }

    juce::String RenderCommandLine::usage (int numPrograms)
    {
        return "usage: render [options]\n"
               "Renders the instrument offline into main.wav and aux1.wav to aux6.wav (stereo, 32-bit float).\n"
               "  --program N       select factory program N (0 to "
               + juce::String (numPrograms - 1) + ")\n"
               "  --state FILE      load a saved state / preset file instead of a program\n"
               "  --midi FILE       play the notes of a Standard MIDI File (channel n plays lane n)\n"
               "  --bars N          length in bars of 4/4 (default 4, 1 to 10000)\n"
               "  --tempo BPM       tempo (default 120, above 0 up to 1000)\n"
               "  --sample-rate HZ  sample rate (default 48000, 8000 to 768000)\n"
               "  --block-size N    samples per processBlock call (default 512, 1 to 65536)\n"
               "  --stopped         report a stopped transport (the sequencer does not fire)\n"
               "  --out DIR         output folder, created when missing (default ./render-out)\n"
               "  --help            show this text\n"
               "Exit status: 0 rendered, 1 a file could not be read or written or the plug-in refused the state\n"
               "file (nothing is written then), 2 bad command line.\n";
    }

    juce::Result RenderCommandLine::parse (const juce::StringArray& args, RenderSettings& settings, bool& helpRequested, int numPrograms)
    {
        helpRequested = false;
        // Set before the loop because RenderSettings leaves the folder empty; a later --out
        // replaces it.
        settings.outputFolder = fileFromArgument ("render-out");

        for (int i = 0; i < args.size(); ++i)
        {
            const auto& option = args[i];

            // Help does not stop the loop, so an invalid option before or after it still ends
            // parsing. Only an invalid option earlier than --help leaves helpRequested false.
            if (option == "--help" || option == "-h")
            {
                helpRequested = true;
                continue;
            }

            if (option == "--stopped")
            {
                settings.playing = false;
                continue;
            }

            static const juce::StringArray withValue { "--program", "--state",       "--midi",       "--bars",
                                                       "--tempo",   "--sample-rate", "--block-size", "--out" };

            if (! withValue.contains (option))
                return juce::Result::fail ("unknown option '" + option + "'");

            // An option that needs a value but comes last fails here rather than reading past the
            // end.
            if (i + 1 >= args.size())
                return juce::Result::fail (option + " needs a value");

            // The value is consumed unconditionally, so "--out --stopped" makes "--stopped" the
            // folder name. A repeated option overwrites the earlier value.
            const auto value = args[++i];
            auto bad = [&] (const juce::String& expected)
            { return juce::Result::fail (option + " '" + value + "': expected " + expected); };

            if (option == "--program")
            {
                if (! parseInteger (value, 0, numPrograms - 1, settings.program))
                    return bad ("a program number from 0 to " + juce::String (numPrograms - 1));
            }
            else if (option == "--bars")
            {
                if (! parseInteger (value, 1, 10000, settings.bars))
                    return bad ("a whole number of bars from 1 to 10000");
            }
            else if (option == "--block-size")
            {
                if (! parseInteger (value, 1, 65536, settings.blockSize))
                    return bad ("a whole number of samples from 1 to 65536");
            }
            else if (option == "--tempo")
            {
                // parseNumber admits the bound 0, so the extra test makes "--tempo 0" fail while
                // "--tempo 0.5" passes.
                if (! parseNumber (value, 0.0, 1000.0, settings.bpm) || settings.bpm <= 0.0)
                    return bad ("a tempo in BPM above 0 and up to 1000");
            }
            else if (option == "--sample-rate")
            {
                if (! parseNumber (value, 8000.0, 768000.0, settings.sampleRate))
                    return bad ("a sample rate in Hz from 8000 to 768000");
            }
            else if (value.isEmpty())
            {
                return bad ("a path");
            }
            else if (option == "--state")
            {
                settings.stateFile = fileFromArgument (value);
            }
            else if (option == "--midi")
            {
                settings.midiFile = fileFromArgument (value);
            }
            else
            {
                // The remaining option in the list is --out.
                settings.outputFolder = fileFromArgument (value);
            }
        }

        // Checked after the loop, so the order of the two options does not matter; program stays
        // -1 unless --program was given.
        if (settings.program >= 0 && settings.stateFile != juce::File())
            return juce::Result::fail ("--program and --state exclude each other");

        return juce::Result::ok();
    }
} // namespace tavro
