// Typed names become file names that stay inside the preset folder; the file name format
// itself is fixed by the users' existing files.

#include "presets/PresetFileName.h"

#include <gtest/gtest.h>

using tavro::PresetFileName;

TEST (PresetFileName, KeepsTheFormatUsersFilesDependOn)
{
    // The file name is "TL", the slot number, "preset", the name and ".bin", with no padding of
    // the slot number: slot 3 with "User 3" gives "TL3presetUser 3.bin".
    EXPECT_EQ (PresetFileName::fileName (3, "User 3"), "TL3presetUser 3.bin");
    EXPECT_EQ (PresetFileName::fileName (32, "Kick"), "TL32presetKick.bin");
    EXPECT_EQ (PresetFileName::prefix (12), "TL12preset");
    EXPECT_EQ (PresetFileName::defaultName (5), "User 5");

    // displayName undoes fileName for the same slot, so a file named from a default or typed name
    // shows that name again.
    EXPECT_EQ (PresetFileName::displayName (5, "TL5presetKick.bin"), "Kick");
    EXPECT_EQ (PresetFileName::displayName (5, "TL5presetUser 5.bin"), "User 5");
}

TEST (PresetFileName, ShowsExactlyThePartBetweenThePrefixAndTheFinalBin)
{
    // Each case pairs a slot and a file name with the text shown for it. Only one leading prefix
    // of that exact slot and one trailing ".bin" are removed; a ".bin" or prefix elsewhere in the
    // name stays.
    const struct
    {
        int slot;
        const char* file;
        const char* shown;
    } cases[] {
        { 5, "TL5presetA.binB.bin", "A.binB" },
        { 5, "TL5presetx.bin.bin", "x.bin" },
        { 1, "TL1presetTL1presetA.bin", "TL1presetA" },
        { 1, "TL1presetA TL1preset.bin", "A TL1preset" },
        { 5, "TL5preseta.bin.b.bin", "a.bin.b" },
        { 5, "TL5presetKick.BIN", "Kick.BIN" }, // ".bin" is matched case-sensitively
        { 5, "tl5presetKick.bin", "tl5presetKick" }, // and so is the prefix
        { 5, "TL5PresetKick.bin", "TL5PresetKick" },
        { 5, "TL5presetKick", "Kick" },         // a file copied in without the extension
        { 5, "TL5preset.bin", "" },
        { 12, "TL12presetX.bin", "X" },
    };

    // Streaming the file name labels any failing case.
    for (const auto& c : cases)
        EXPECT_EQ (PresetFileName::displayName (c.slot, c.file), c.shown) << c.file;
}

TEST (PresetFileName, MakesTypedNamesSafe)
{
    const struct
    {
        const char* typed;
        const char* safe;
    } cases[] {
        { "Snare", "Snare" },
        { "  Snare  ", "Snare" },
        { "Kick/Snare", "Kick-Snare" },
        { "Kick\\Snare", "Kick-Snare" },
        { "a:b", "a-b" },
        { "../../etc/passwd", "-.-etc-passwd" },
        { "..", nullptr },
        { "...", nullptr },
        { ".hidden", "hidden" },
        { " . .x", "x" },
        { "Kick..v2", "Kick.v2" },
        { "v1.", "v1" },
        { "Kick.", "Kick" },
        { "Kick...", "Kick" },
        { "Kick. . ", "Kick" },
        { ".Kick.", "Kick" },
        { "a.bin.b", "a.bin.b" },
        { "x.bin", "x.bin" },
        { "v1.2 final", "v1.2 final" },
        { "tab\there", "tabhere" },
        { "new\nline", "newline" },
        { "\x7f", nullptr },
        { "/", "-" },
        { "", nullptr },
        { "   ", nullptr },
    };

    for (const auto& c : cases)
    {
        // The typed bytes are read as UTF-8, so the expected and actual strings are built the same
        // way.
        const auto safe = PresetFileName::makeSafe (juce::String::fromUTF8 (c.typed));

        // A null expectation means makeSafe must refuse. gtest evaluates the streamed message only
        // when the expectation fails, that is when a value exists, so `*safe` is never read from
        // an empty optional.
        if (c.safe == nullptr)
            EXPECT_FALSE (safe.has_value()) << "'" << c.typed << "' gave '" << *safe << "'";
        else
            EXPECT_EQ (safe.value_or ("<refused>"), juce::String::fromUTF8 (c.safe)) << "'" << c.typed << "'";
    }
}

TEST (PresetFileName, LimitsNamesTo64CharactersAndTheFileNameTo255Bytes)
{
    // "abcdefgh" repeated 20 times is 160 characters; the kept name is the first 64 of them.
    const auto longName = juce::String::repeatedString ("abcdefgh", 20);
    EXPECT_EQ (PresetFileName::makeSafe (longName)->length(), 64);
    EXPECT_EQ (*PresetFileName::makeSafe (longName), longName.substring (0, 64));

    // A cut that leaves a blank or a dot at the end drops it.
    EXPECT_EQ (*PresetFileName::makeSafe (juce::String::repeatedString ("x", 63) + "  y"), juce::String::repeatedString ("x", 63));
    // 63 x's plus ".y" is 65 characters; cutting to 64 ends on the dot, which is then dropped,
    // leaving 63.
    EXPECT_EQ (*PresetFileName::makeSafe (juce::String::repeatedString ("x", 63) + ".y"), juce::String::repeatedString ("x", 63));

    // 64 characters of four UTF-8 bytes each would not fit a file name.
    const auto wide = juce::String::repeatedString (juce::String::charToString ((juce::juce_wchar) 0x1f941), 64);
    // 0x1f941 takes four UTF-8 bytes, so 64 of them are 256 bytes. With "TL32preset" and ".bin"
    // added that is 270 bytes, so the name must also be shortened by its byte length.
    const auto safe = PresetFileName::makeSafe (wide);
    ASSERT_TRUE (safe.has_value());
    EXPECT_LE (PresetFileName::fileName (32, *safe).getNumBytesAsUTF8(), 255u);
    // The byte cut still keeps most of the characters, rather than refusing the name or cutting it
    // far short.
    EXPECT_GT (safe->length(), 50);
}

TEST (PresetFileName, SafeNamesHaveNoSeparatorsDotDotsOrOuterDots)
{
    // A fixed seed makes every run try the same 2000 names, so a failure can be repeated.
    juce::Random random (1234);

    for (int i = 0; i < 2000; ++i)
    {
        juce::String typed;
        // Lengths run from 0 to 19. The empty and all-blank names that makeSafe refuses are
        // skipped by the `if` below.
        const int length = random.nextInt (20);

        for (int k = 0; k < length; ++k)
        {
            // `sizeof - 1` leaves out the terminating nul, so only the ten listed characters are
            // drawn.
            const char pool[] = "./\\: \t\nab\x01";
            // The cast through uint8 keeps a byte from sign-extending before it becomes a
            // character.
            typed += juce::String::charToString ((juce::juce_wchar) (juce::uint8) pool[random.nextInt ((int) sizeof (pool) - 1)]);
        }

        if (const auto safe = PresetFileName::makeSafe (typed))
        {
            EXPECT_FALSE (safe->containsAnyOf ("/\\:")) << typed;
            EXPECT_FALSE (safe->contains ("..")) << typed;
            EXPECT_FALSE (safe->startsWithChar ('.')) << typed;
            EXPECT_FALSE (safe->endsWithChar ('.')) << typed;
            // The name has no blanks at either end.
            EXPECT_EQ (*safe, safe->trim()) << typed;
            EXPECT_TRUE (safe->isNotEmpty());

            // Every character must be at least 0x20, so tabs, newlines and 0x01 never survive.
            for (auto p = safe->getCharPointer(); ! p.isEmpty();)
                EXPECT_GE ((int) p.getAndAdvance(), 0x20) << typed;
        }
    }
}
