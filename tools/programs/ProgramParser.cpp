/*
 * Turns a program definition text into a ProgramDefinition in one pass over its lines. A Parser
 * object keeps the position: the open voice or pattern section, the line number for messages, and
 * per-section flags that reject anything given twice. Each line has any '#' comment stripped and
 * is split into words. 'voice' and 'pattern' open sections; other lines belong to the open pattern
 * or, before any pattern, to the open voice. All six voices must come before the first pattern,
 * and the first error ends the parse.
 */
#include "tools/programs/ProgramParser.h"

#include "engine/TrackManager.h"
#include "engine/VoiceSettings.h"

#include <cmath>
#include <iterator>

namespace tavro
{
    namespace
    {
        // Pairs a step-modulation index with the word the format uses for it.
        struct SettingName
        {
            ParameterSet::Index setting;
            const char* name;
        };

        // The format's names of the voice settings, in index order.
        constexpr SettingName settingNames[] = {
            { ParameterSet::level, "level" },
            { ParameterSet::pan, "pan" },
            { ParameterSet::frequencyStart, "start" },
            { ParameterSet::frequencyEnd, "end" },
            { ParameterSet::ratio, "ratio" },
            { ParameterSet::speed, "speed" },
            { ParameterSet::wave, "wave" },
            { ParameterSet::feedback, "feedback" },
            { ParameterSet::release1, "release1" },
            { ParameterSet::release2, "release2" },
            { ParameterSet::algorithm, "algo" },
        };

        // Checked at compile time so that settingNames[i] is always the name of index i;
        // settingName and settingIndex index the table by position and rely on this.
        constexpr bool namesInIndexOrder() noexcept
        {
            if (std::size (settingNames) != (size_t) ParameterSet::numStepValues)
                return false;

            for (int i = 0; i < ParameterSet::numStepValues; ++i)
                if (settingNames[i].setting != i)
                    return false;

            return true;
        }
        static_assert (namesInIndexOrder(), "one name for each voice setting, in index order");
    }

    // An index out of range gives an empty string instead of reading past the table.
    const char* ProgramParser::settingName (int index)
    {
        return index >= 0 && index < ParameterSet::numStepValues ? settingNames[index].name : "";
    }

    namespace
    {
        constexpr int numLanes = ProgramDefinition::numLanes;
        constexpr int numPatterns = ProgramDefinition::numPatterns;
        constexpr int numSteps = ProgramDefinition::numSteps;
        constexpr int numStepValues = ProgramDefinition::numStepValues;

        // Step lines may also name the two step extras after the eleven settings.
        constexpr int timeField = numStepValues;
        constexpr int skipField = numStepValues + 1;
        // The static_assert fixes eleven settings, so time is field 11, skip is field 12, and
        // fieldsSeen keeps thirteen flags per lane.
        constexpr int numStepFields = numStepValues + 2;

        // Lowest plain release: the release range maps normalised 0 to 1.7^(ln 0.0002) s.
        constexpr double shortestRelease = 0.010895;

        // Linear search over the eleven names; -1 marks a word that is not a setting, which
        // callers turn into an error.
        int settingIndex (const juce::String& token)
        {
            for (int i = 0; i < numStepValues; ++i)
                if (token == settingNames[i].name)
                    return i;

            return -1;
        }

        // Adds the two step extras to settingIndex, so a pattern value line can address any of the
        // thirteen fields.
        int stepFieldIndex (const juce::String& token)
        {
            if (token == "time")
                return timeField;

            if (token == "skip")
                return skipField;

            return settingIndex (token);
        }

        /** Digits with at most one decimal point ("0.25", ".5", "3000"); nothing else. */
        std::optional<double> parseDecimal (const juce::String& token)
        {
            // A sign, an exponent or any other character fails at once, so negatives and forms
            // like '1e3' never reach getDoubleValue.
            int digits = 0, points = 0;

            for (auto c : token)
            {
                if (c >= '0' && c <= '9')
                    ++digits;
                else if (c == '.')
                    ++points;
                else
                    return {};
            }

            // An empty token, a lone '.' and '1.2.3' are refused here; '1.' passes and reads as 1.
            if (digits == 0 || points > 1)
                return {};

            return token.getDoubleValue();
        }

        /** A value from 0 to 1 in the 0.01 steps that the unit knobs and the store keep, so a
            definition never says more than the program holds. */
        std::optional<float> parseUnit (const juce::String& token)
        {
            const auto v = parseDecimal (token);

            // Rejects values above 1 and values off the 0.01 grid. '0.25' gives 25 hundredths and
            // passes; '0.255' gives 25.5, half a hundredth off, and fails. The 1e-6 tolerance
            // absorbs binary rounding of the decimal input, and negatives cannot arrive because
            // parseDecimal refuses '-'.
            if (! v || *v > 1.0 || std::abs (*v * 100.0 - std::round (*v * 100.0)) > 1.0e-6)
                return {};

            return (float) *v;
        }

        // Holds the state of one parse; parse builds a fresh Parser for each call, so no flags
        // carry over from one text to the next.
        class Parser
        {
        public:
            explicit Parser (ProgramDefinition& d) : def (d) {}

            juce::Result run (const juce::String& text)
            {
                // Resets the whole result first, so unset settings stay empty and tracks not
                // mentioned keep the Track defaults: mask 0, speed 7, length 16 and all values 0.
                def = {};
                const auto lines = juce::StringArray::fromLines (text);

                for (int i = 0; i < lines.size(); ++i)
                {
                    // Line numbers are 1-based for messages, and fail reads lineNumber, so it must
                    // be set before the line is dispatched.
                    lineNumber = i + 1;
                    // Everything from the first '#' on is a comment; a line holding only a comment
                    // or blanks gives no tokens, is skipped, and leaves lastStatement unchanged.
                    const auto content = lines[i].upToFirstOccurrenceOf ("#", false, false);

                    juce::StringArray tokens;
                    tokens.addTokens (content, " \t", "");
                    tokens.removeEmptyStrings();

                    if (tokens.isEmpty())
                        continue;

                    if (auto r = line (tokens); r.failed())
                        return r;

                    lastStatement = lineNumber;
                }

                // What is missing at the end is reported at the last statement.
                lineNumber = lastStatement;

                for (int lane = 0; lane < numLanes; ++lane)
                    if (! voiceSeen[(size_t) lane])
                        return fail ("voice " + juce::String (lane + 1) + " is not defined");

                return juce::Result::ok();
            }

        private:
            juce::Result fail (const juce::String& message) const
            {
                return juce::Result::fail ("line " + juce::String (lineNumber) + ": " + message);
            }

            // The keywords are tested before lane references, which is why voiceHeader forbids a
            // voice named 'voice' or 'pattern'. Once any pattern header has been read, every other
            // line is a pattern line; before that, lines after a voice header set that voice.
            juce::Result line (const juce::StringArray& tokens)
            {
                if (tokens[0] == "voice")
                    return voiceHeader (tokens);

                if (tokens[0] == "pattern")
                    return patternHeader (tokens);

                if (pattern >= 0)
                    return patternLine (tokens);

                if (voice >= 0)
                    return voiceLine (tokens);

                return fail ("expected 'voice' or 'pattern', found '" + tokens[0] + "'");
            }

            juce::Result voiceHeader (const juce::StringArray& tokens)
            {
                // The order of headers runs one way, so the lane names are complete and fixed
                // before any pattern line looks them up.
                if (pattern >= 0)
                    return fail ("voices come before the first pattern");

                if (tokens.size() != 3)
                    return fail ("expected 'voice <lane 1-6> <name>'");

                const int lane = laneNumber (tokens[1]);
                if (lane < 0)
                    return fail ("voice lane must be 1 to 6, found '" + tokens[1] + "'");

                if (voiceSeen[(size_t) lane])
                    return fail ("voice " + tokens[1] + " is defined twice");

                const auto& name = tokens[2];
                // A leading letter keeps a name from looking like a lane number '1' to '6', so
                // laneReference cannot confuse the two.
                const juce::String nameCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-");

                if (! juce::CharacterFunctions::isLetter (name[0]) || ! name.containsOnly (nameCharacters))
                    return fail ("a voice name starts with a letter and has letters, digits, '_' or '-': '" + name + "'");

                if (name == "voice" || name == "pattern")
                    return fail ("'" + name + "' cannot name a voice");

                // Voices not yet defined have empty names, and a valid name is never empty, so
                // only real duplicates match.
                for (const auto& other : def.voices)
                    if (other.name == name)
                        return fail ("two voices are named '" + name + "'");

                // voice stays on this lane until the next voice header, so the setting lines that
                // follow go to it.
                voice = lane;
                voiceSeen[(size_t) lane] = true;
                def.voices[(size_t) lane].name = name;
                return juce::Result::ok();
            }

            juce::Result voiceLine (const juce::StringArray& tokens)
            {
                // Several pairs may share a line, and one voice's settings may spread over several
                // lines; the has_value checks below also catch a repeat on a later line.
                if (tokens.size() % 2 != 0)
                    return fail ("voice settings come as pairs of name and value");

                auto& v = def.voices[(size_t) voice];

                for (int i = 0; i < tokens.size(); i += 2)
                {
                    const auto& key = tokens[i];
                    const auto& value = tokens[i + 1];

                    if (key == "toggle" || key == "solo")
                    {
                        // toggle and solo sit outside the step-modulation table and are kept as
                        // optional bools, so leaving one out keeps the default.
                        auto& target = key == "toggle" ? v.toggle : v.solo;

                        if (target.has_value())
                            return fail ("'" + key + "' is set twice");

                        if (value != "on" && value != "off")
                            return fail ("'" + key + "' is 'on' or 'off', found '" + value + "'");

                        target = value == "on";
                        continue;
                    }

                    const int index = settingIndex (key);
                    if (index < 0)
                        return fail ("unknown voice setting '" + key + "'");

                    if (v.settings[(size_t) index].has_value())
                        return fail ("'" + key + "' is set twice");

                    // On a bad value, settingRule supplies the accepted form for the message.
                    const auto parsed = parseSetting (index, value);
                    if (! parsed)
                        return fail ("bad value '" + value + "' for '" + key + "': " + settingRule (index));

                    v.settings[(size_t) index] = *parsed;
                }

                return juce::Result::ok();
            }

            // Each setting's values follow its parameter's kind and range in the voice
            // settings table; the algorithm is named by its two choices.
            static std::optional<float> parseSetting (int index, const juce::String& value)
            {
                // The two words are stored as 0 and 1; no other word is accepted.
                if (index == ParameterSet::algorithm)
                {
                    if (value == "fm")
                        return 0.0f;
                    if (value == "mix")
                        return 1.0f;
                    return {};
                }

                const auto& parameter = voiceSettingAt (index).parameter;

                switch (parameter.kind)
                {
                    case ParameterKind::frequency:
                    {
                        const auto hz = parseDecimal (value);
                        // Frequencies are checked against the parameter's own min and max in Hz
                        // and kept as plain values.
                        if (! hz || *hz < (double) parameter.min || *hz > (double) parameter.max)
                            return {};
                        return (float) *hz;
                    }

                    case ParameterKind::release:
                    {
                        const auto seconds = parseDecimal (value);
                        // The release floor is shortestRelease rather than parameter.min; the
                        // ceiling is the parameter's max in seconds.
                        if (! seconds || *seconds < shortestRelease || *seconds > (double) parameter.max)
                            return {};
                        return (float) *seconds;
                    }

                    case ParameterKind::unit:
                        return parseUnit (value);

                    // Kinds that have no text form here are refused, so a setting of such a kind
                    // cannot be written in a definition.
                    case ParameterKind::toggle:
                    case ParameterKind::integer:
                    default:
                        return {};
                }
            }

            // Builds the hint shown after a bad value; the limits are cast to int, so a fractional
            // min or max appears truncated.
            static juce::String settingRule (int index)
            {
                if (index == ParameterSet::algorithm)
                    return "'fm' or 'mix'";

                const auto& parameter = voiceSettingAt (index).parameter;

                switch (parameter.kind)
                {
                    case ParameterKind::frequency:
                        return "Hz from " + juce::String ((int) parameter.min) + " to " + juce::String ((int) parameter.max);
                    case ParameterKind::release:
                        return "seconds from 0.010895 to " + juce::String ((int) parameter.max);
                    case ParameterKind::unit:
                    case ParameterKind::toggle:
                    case ParameterKind::integer:
                    default:
                        return "0 to 1 in steps of 0.01";
                }
            }

            juce::Result patternHeader (const juce::StringArray& tokens)
            {
                // The first pattern closes the voice section, so every lane must already have its
                // name, because pattern lines resolve lanes by name.
                for (int lane = 0; lane < numLanes; ++lane)
                    if (! voiceSeen[(size_t) lane])
                        return fail ("all six voices come before the first pattern");

                const auto& letter = tokens[1];

                // An index past the end of a StringArray gives an empty string, so a bare
                // 'pattern' fails the length test. 'A' to 'P' map to patterns 0 to 15; for example
                // 'C' gives 2.
                if (tokens.size() != 2 || letter.length() != 1 || letter[0] < 'A' || letter[0] >= 'A' + numPatterns)
                    return fail ("expected 'pattern <A-P>'");

                const int p = letter[0] - 'A';
                if (patternSeen[(size_t) p])
                    return fail ("pattern " + letter + " is defined twice");

                pattern = p;
                patternSeen[(size_t) p] = true;
                return juce::Result::ok();
            }

            juce::Result patternLine (const juce::StringArray& tokens)
            {
                // A lane is given either by its voice name or by its number, '1' to '6'.
                const int lane = laneReference (tokens[0]);
                if (lane < 0)
                    return fail ("unknown lane '" + tokens[0] + "'");

                if (tokens.size() < 3)
                    return fail ("expected '<lane> <speed> <steps>' or '<lane> <field> <values>'");

                auto& track = def.patterns[(size_t) pattern].tracks[(size_t) lane];
                // Speed words are tried first, so a second word found in divisionStr makes a
                // trigger line; the stored speed is its 1-based position there.
                const int speedIndex = TrackManager::divisionStr.indexOf (tokens[1]);

                if (speedIndex >= 0)
                    return triggerLine (tokens, lane, speedIndex + 1, track);

                const int field = stepFieldIndex (tokens[1]);
                if (field < 0)
                    return fail ("'" + tokens[1] + "' is neither a track speed (" + TrackManager::divisionStr.joinIntoString (" ")
                                 + ") nor a step field (settings, 'time', 'skip')");

                return valueLine (tokens, lane, field, track);
            }

            juce::Result triggerLine (const juce::StringArray& tokens, int lane, int speed, ProgramDefinition::Track& track)
            {
                if (tokens.size() != 3)
                    return fail ("expected '<lane> <speed> <steps>', one word of steps");

                auto& seen = triggersSeen[(size_t) pattern][(size_t) lane];
                if (seen)
                    return fail ("lane '" + tokens[0] + "' has two step lines in this pattern");

                const auto& steps = tokens[2];
                // Only 'x' and '.' are allowed, at most sixteen of them; tokenising has already
                // dropped empty strings, so there is at least one step.
                if (steps.length() > numSteps || ! steps.containsOnly ("x."))
                    return fail ("steps are 1 to 16 characters of 'x' (hit) and '.' (rest): '" + steps + "'");

                // The number of characters sets the track length, and bit s of the mask is step s
                // counted from the left: 'x..x' gives length 4 and mask 0b1001, which is 9.
                track.speed = speed;
                track.length = steps.length();
                track.mask = 0;

                for (int s = 0; s < steps.length(); ++s)
                    if (steps[s] == 'x')
                        track.mask |= 1 << s;

                seen = true;
                return juce::Result::ok();
            }

            juce::Result valueLine (const juce::StringArray& tokens, int lane, int field, ProgramDefinition::Track& track)
            {
                // The words after the lane and the field are step values, starting at step 1; with
                // fewer than sixteen, the later steps keep their reset value of 0.
                const int count = tokens.size() - 2;
                if (count > numSteps)
                    return fail ("at most 16 step values, found " + juce::String (count));

                auto& seen = fieldsSeen[(size_t) pattern][(size_t) lane][(size_t) field];
                if (seen)
                    return fail ("'" + tokens[1] + "' of lane '" + tokens[0] + "' is given twice in this pattern");

                for (int s = 0; s < count; ++s)
                {
                    const auto& token = tokens[s + 2];
                    // '.' is shorthand for 0; any other word must pass parseUnit's 0.01 grid.
                    const auto value = token == "." ? std::optional<float> (0.0f) : parseUnit (token);

                    if (! value)
                        return fail ("step " + juce::String (s + 1) + " of '" + tokens[1] + "': '" + token
                                     + "' is not '.' or a value from 0 to 1 in steps of 0.01");

                    // time and skip fill their own arrays; a setting field indexes that step's row
                    // of eleven values.
                    if (field == timeField)
                        track.time[(size_t) s] = *value;
                    else if (field == skipField)
                        track.skip[(size_t) s] = *value;
                    else
                        track.stepValues[(size_t) s][(size_t) field] = *value;
                }

                seen = true;
                return juce::Result::ok();
            }

            // '1' to '6' become lanes 0 to 5; any other word, including '0' or '10', gives -1.
            static int laneNumber (const juce::String& token)
            {
                if (token.length() == 1 && token[0] >= '1' && token[0] < '1' + numLanes)
                    return token[0] - '1';

                return -1;
            }

            // Names are checked first; they start with a letter, so a name never hides a lane
            // number.
            int laneReference (const juce::String& token) const
            {
                for (int lane = 0; lane < numLanes; ++lane)
                    if (def.voices[(size_t) lane].name == token)
                        return lane;

                return laneNumber (token);
            }

            ProgramDefinition& def;
            // Line of the statement being handled, read by fail; after the loop it is set to the
            // last statement.
            int lineNumber = 0;
            int lastStatement = 0;
            // Index of the open voice or pattern section, -1 until the first header of that kind.
            int voice = -1;
            int pattern = -1;
            std::array<bool, numLanes> voiceSeen {};
            std::array<bool, numPatterns> patternSeen {};
            // Guards against repeats for each pattern and lane: one trigger line, and each of the
            // thirteen fields at most once.
            std::array<std::array<bool, numLanes>, numPatterns> triggersSeen {};
            std::array<std::array<std::array<bool, numStepFields>, numLanes>, numPatterns> fieldsSeen {};
        };
    }

    // The Parser writes straight into result, so after a failure result keeps whatever was filled
    // before the bad line.
    juce::Result ProgramParser::parse (const juce::String& text, ProgramDefinition& result)
    {
        return Parser (result).run (text);
    }
} // namespace tavro
