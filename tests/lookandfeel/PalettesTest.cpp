// The four palettes hold exactly their ARGB words; the derived highlight is computed by the
// toolkit's interpolation, and every theme role is opaque.

#include "lookandfeel/ClassicTheme.h"
#include "lookandfeel/LumetaColours.h"
#include "lookandfeel/VEXColours.h"
#include "LookTestSupport.h"

namespace
{
    // One expected value: the label printed on failure, a pointer to the palette constant under
    // test, and the 32-bit ARGB word it must equal.
    struct Entry
    {
        const char* name;
        // A pointer to the constant, so each check reads the palette's own object rather than a
        // value held in the list.
        const juce::Colour* colour;
        juce::uint32 argb;
    };

    // Compares whole ARGB words, so a difference in alpha alone fails as surely as one in a colour
    // channel. EXPECT_EQ does not stop the test, so every mismatch in a list is reported, each
    // with its name and its actual colour.
    void expectAll (std::initializer_list<Entry> entries)
    {
        for (const auto& e : entries)
            EXPECT_EQ (e.colour->getARGB(), e.argb) << e.name << " is " << e.colour->toDisplayString (true);
    }
} // namespace

TEST (Palettes, VexColoursHoldTheirValues)
{
    using namespace VEX::Colours;
    // Each entry pairs a name in this namespace with its expected word; the order of the list does
    // not matter.
    expectAll ({ { "black", &black, 0xff000000 },         { "red", &red, 0xffff2136 },
                 { "yellow", &yellow, 0xffffbc01 },       { "green", &green, 0xff2ae4a3 },
                 { "blue", &blue, 0xff00adef },           { "purple", &purple, 0xffa765e1 },
                 { "pink", &pink, 0xffff60b3 },           { "white", &white, 0xffffffff },
                 { "offWhite", &offWhite, 0xfff6f6f6 },   { "lightGrey", &lightGrey, 0xffb9b9b9 },
                 { "grey", &grey, 0xff6f6f6f },           { "darkGrey", &darkGrey, 0xff424242 },
                 { "transparent", &transparent, 0x00000000 } });
}

TEST (Palettes, ClassicThemeRolesAndItsTwoTransparents)
{
    using namespace ClassicTheme;
    // componentFillColour and transparent share one word, while transparentWhite differs from them
    // only in its colour channels.
    expectAll ({ { "borderColour", &borderColour, 0xff000000 },
                 { "backgroundColour", &backgroundColour, 0xffffffff },
                 { "componentBorderColour", &componentBorderColour, 0xffb9b9b9 },
                 { "componentFillColour", &componentFillColour, 0x00000000 },
                 { "textColour", &textColour, 0xff000000 },
                 { "inverseTextColour", &inverseTextColour, 0xffb9b9b9 },
                 { "activeColour", &activeColour, 0xff00adef },
                 { "inactiveColour", &inactiveColour, 0xffb9b9b9 },
                 { "accentColour", &accentColour, 0xffff2136 },
                 { "transparent", &transparent, 0x00000000 },
                 { "transparentWhite", &transparentWhite, 0x00ffffff } });

    // Both draw nothing, yet they are different colour values.
    EXPECT_NE (transparent, transparentWhite);
}

TEST (Palettes, LumetaColoursWithTheComputedHighlight)
{
    using namespace Lumeta::Colours;
    // Some names share a word (shade and dull, pale and bright), so each one is checked by name
    // rather than assumed distinct.
    expectAll ({ { "shade", &shade, 0xff141414 },   { "main", &main, 0xff9494d0 },
                 { "dull", &dull, 0xff141414 },     { "pale", &pale, 0xfff6f6f6 },
                 { "highlight", &highlight, 0xff6d6d96 }, { "bright", &bright, 0xfff6f6f6 } });

    // 0.7 becomes 178/256, each channel truncated: 0x14 + (0x94 - 0x14) * 178 / 256 = 0x6d.
    EXPECT_EQ (shade.interpolatedWith (main, 0.7f).getARGB(), 0xff6d6d96u);
}

TEST (Palettes, LumetaThemeRolesAreOpaqueAndTakeTheHighlight)
{
    using namespace Lumeta::Theme;
    // Kept in a variable because the roles are walked twice: once for their words and again for
    // opacity.
    const std::initializer_list<Entry> roles {
        { "backgroundColour", &backgroundColour, 0xff141414 },
        { "borderColour", &borderColour, 0xfff6f6f6 },
        { "fillColour", &fillColour, 0xfff6f6f6 },
        { "componentFillColour", &componentFillColour, 0xff9494d0 },
        { "componentBorderColour", &componentBorderColour, 0xff141414 },
        { "componentShadowColour", &componentShadowColour, 0xff141414 },
        { "textColour", &textColour, 0xff141414 },
        { "inverseTextColour", &inverseTextColour, 0xfff6f6f6 },
        { "clickedColour", &clickedColour, 0xff6d6d96 },
        { "activeColour", &activeColour, 0xfff6f6f6 },
        { "accentColour", &accentColour, 0xfff6f6f6 },
        { "trackBackgroundColour", &trackBackgroundColour, 0xff9494d0 },
        { "trackComponentFillColour", &trackComponentFillColour, 0xfff6f6f6 },
        { "trackTextColour", &trackTextColour, 0xff141414 },
        { "trackInverseTextColour", &trackInverseTextColour, 0xfff6f6f6 },
        { "trackClickedColour", &trackClickedColour, 0xff6d6d96 },
        { "trackStepColour", &trackStepColour, 0xff141414 },
        { "trackActiveColour", &trackActiveColour, 0xfff6f6f6 },
        { "trackInactiveColour", &trackInactiveColour, 0xff6d6d96 },
    };

    // Checks every role against its word; several roles reuse the highlight word checked in the
    // test above.
    expectAll (roles);

    // A separate pass states the opacity rule on its own, so a role whose expected word were
    // edited to a translucent one would still fail here.
    for (const auto& role : roles)
        EXPECT_TRUE (role.colour->isOpaque()) << role.name;
}
