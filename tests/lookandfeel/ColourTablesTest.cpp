// The colour tables each look leaves after construction, including the brightened entries
// the base computes from its own table, and the entries the Lumeta looks leave in place.

#include "lookandfeel/LumetaLookAndFeel.h"
#include "lookandfeel/LumetaTrackLookAndFeel.h"
#include "lookandfeel/VEXLookAndFeel.h"
#include "LookTestSupport.h"

namespace
{
    // One expected table entry: a colour id, the exact ARGB value that findColour must return for
    // it, and a label to print when the check fails.
    struct Row
    {
        // A JUCE colour id such as juce::Label::textColourId, looked up through the look's
        // findColour.
        int id;
        // The whole 32-bit ARGB word is compared, so alpha counts too: 0x00000000 (fully
        // transparent) and 0xff000000 (opaque black) are different expectations.
        juce::uint32 argb;
        // Printed first in a failure message, so the failing entry can be picked out of a long
        // list.
        const char* name;
    };

    // Each row is checked against the look itself rather than a component, so the values come from
    // the look's own table with nothing set on any widget. An empty list checks nothing and
    // passes.
    void expectTable (juce::LookAndFeel& look, std::initializer_list<Row> rows)
    {
        // EXPECT_EQ does not stop the test on a mismatch, so one run reports every wrong entry.
        // The message shows the actual colour through toDisplayString (true), which includes its
        // alpha.
        for (const auto& row : rows)
            EXPECT_EQ (look.findColour (row.id).getARGB(), row.argb)
                << row.name << " is " << look.findColour (row.id).toDisplayString (true);
    }
} // namespace

// The base look's full table, including the entries it derives by brightening its own colours.
TEST (ColourTables, BaseLookTableIncludingBrightenedEntries)
{
    // No component is attached, so every lookup is answered by this look's colour table.
    VEXLookAndFeel look;

    // The brightened entries are checked as exact numbers, following Colour::brighter, where
    // brightness becomes 1 - (1 - b) / (1 + amount). Black brightened by 1 gives 0.5, so 0x7f; by
    // 0.1 gives 0.0909, so 0x17; by 0.2 gives 0.1667, so 0x2a. A 0xb9 grey (about 0.725)
    // brightened by 0.4 gives about 0.804, so 0xcd. A change to the base colours or to the amounts
    // fails here.
    expectTable (look, {
        { juce::Label::backgroundColourId, 0xff000000, "Label background" },
        { juce::Label::textColourId, 0xffb9b9b9, "Label text" },
        { juce::Label::outlineColourId, 0x00000000, "Label outline" },
        { juce::Label::backgroundWhenEditingColourId, 0xffffffff, "Label editing background" },
        { juce::Label::textWhenEditingColourId, 0xff00adef, "Label editing text" },
        { juce::Label::outlineWhenEditingColourId, 0x00000000, "Label editing outline" },
        { juce::ComboBox::backgroundColourId, 0x00000000, "ComboBox background" },
        { juce::ComboBox::textColourId, 0xff000000, "ComboBox text" },
        { juce::ComboBox::outlineColourId, 0xff000000, "ComboBox outline" },
        { juce::ComboBox::buttonColourId, 0xff000000, "ComboBox button" },
        { juce::ComboBox::arrowColourId, 0xff000000, "ComboBox arrow" },
        { juce::ComboBox::focusedOutlineColourId, 0xffff2136, "ComboBox focused outline" },
        { juce::Slider::trackColourId, 0xff000000, "Slider track" },
        { juce::Slider::thumbColourId, 0xffa59cff, "Slider thumb" },
        { juce::Slider::textBoxTextColourId, 0xff000000, "Slider text box text" },
        { juce::Slider::textBoxOutlineColourId, 0xffb9b9b9, "Slider text box outline" },
        { juce::Slider::backgroundColourId, 0x00000000, "Slider background" },
        { juce::Slider::rotarySliderFillColourId, 0xffffffff, "Slider rotary fill" },
        { juce::Slider::rotarySliderOutlineColourId, 0xff7f7f7f, "Slider rotary outline (black brightened by 1)" },
        { juce::Slider::textBoxBackgroundColourId, 0x00000000, "Slider text box background" },
        { juce::Slider::textBoxHighlightColourId, 0x00000000, "Slider text box highlight" },
        { juce::ToggleButton::tickColourId, 0xff00adef, "ToggleButton tick" },
        { juce::ToggleButton::textColourId, 0xff000000, "ToggleButton text" },
        { juce::ToggleButton::tickDisabledColourId, 0xffb9b9b9, "ToggleButton tick disabled" },
        { juce::TextButton::buttonColourId, 0xff000000, "TextButton button" },
        { juce::TextButton::buttonOnColourId, 0xff171717, "TextButton on (black brightened by 0.1)" },
        { juce::TextButton::textColourOffId, 0xff000000, "TextButton text off" },
        { juce::TextButton::textColourOnId, 0xff000000, "TextButton text on" },
        { juce::PopupMenu::backgroundColourId, 0xff000000, "PopupMenu background" },
        { juce::PopupMenu::textColourId, 0xffb9b9b9, "PopupMenu text" },
        { juce::PopupMenu::headerTextColourId, 0x00000000, "PopupMenu header text" },
        { juce::PopupMenu::highlightedTextColourId, 0xffcdcdcd, "PopupMenu highlighted text (brightened by 0.4)" },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xff2a2a2a, "PopupMenu highlighted background (by 0.2)" },
    });
}

// The Lumeta look is checked both for the entries it sets and for a group of base entries it must
// leave alone.
TEST (ColourTables, LumetaTableLaidOverTheBase)
{
    // Built with no component attached; the second group of rows below repeats base-table values
    // exactly, so a Lumeta entry that overwrote one of them would fail.
    LumetaLookAndFeel look;

    // Several ids appear in both tests with different values; for example, ComboBox outline is
    // 0xff000000 in the base test and 0xff9494d0 here, so the later value must be the one stored.
    // TextEditor, ResizableWindow, ListBox and ScrollBar rows have no counterpart in the base
    // test.
    expectTable (look, {
        { juce::Label::textColourId, 0xff141414, "Label text" },
        { juce::Label::backgroundColourId, 0x00000000, "Label background" },
        { juce::Label::backgroundWhenEditingColourId, 0xfff6f6f6, "Label editing background" },
        { juce::Label::textWhenEditingColourId, 0xff141414, "Label editing text" },
        { juce::TextEditor::textColourId, 0xff141414, "TextEditor text" },
        { juce::TextEditor::backgroundColourId, 0xfff6f6f6, "TextEditor background" },
        { juce::TextEditor::outlineColourId, 0xff9494d0, "TextEditor outline" },
        { juce::TextEditor::highlightedTextColourId, 0xff141414, "TextEditor highlighted text" },
        { juce::TextEditor::highlightColourId, 0xff9494d0, "TextEditor highlight" },
        { juce::ComboBox::backgroundColourId, 0xff9494d0, "ComboBox background" },
        { juce::ComboBox::textColourId, 0xff141414, "ComboBox text" },
        { juce::ComboBox::outlineColourId, 0xff9494d0, "ComboBox outline" },
        { juce::ComboBox::arrowColourId, 0xff141414, "ComboBox arrow" },
        { juce::ComboBox::focusedOutlineColourId, 0xfff6f6f6, "ComboBox focused outline" },
        { juce::Slider::trackColourId, 0xff141414, "Slider track" },
        { juce::Slider::thumbColourId, 0xff9494d0, "Slider thumb" },
        { juce::Slider::textBoxHighlightColourId, 0xfff6f6f6, "Slider text box highlight" },
        { juce::Slider::rotarySliderOutlineColourId, 0xff141414, "Slider rotary outline" },
        { juce::Slider::rotarySliderFillColourId, 0x00000000, "Slider rotary fill" },
        { juce::Slider::textBoxTextColourId, 0xff141414, "Slider text box text" },
        { juce::Slider::textBoxOutlineColourId, 0x00000000, "Slider text box outline" },
        { juce::ToggleButton::tickColourId, 0xff9494d0, "ToggleButton tick" },
        { juce::TextButton::buttonColourId, 0xff9494d0, "TextButton button" },
        { juce::TextButton::buttonOnColourId, 0xff141414, "TextButton on" },
        { juce::TextButton::textColourOffId, 0xff141414, "TextButton text off" },
        { juce::TextButton::textColourOnId, 0xfff6f6f6, "TextButton text on" },
        { juce::PopupMenu::backgroundColourId, 0xff6d6d96, "PopupMenu background" },
        { juce::PopupMenu::textColourId, 0xfff6f6f6, "PopupMenu text" },
        { juce::PopupMenu::highlightedTextColourId, 0xff141414, "PopupMenu highlighted text" },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xfff6f6f6, "PopupMenu highlighted background" },
        { juce::ResizableWindow::backgroundColourId, 0xff141414, "ResizableWindow background" },
        { juce::ListBox::backgroundColourId, 0x00000000, "ListBox background" },
        { juce::ListBox::outlineColourId, 0x00000000, "ListBox outline" },
        { juce::ListBox::textColourId, 0xff141414, "ListBox text" },
        { juce::ScrollBar::thumbColourId, 0xff9494d0, "ScrollBar thumb" },
        // Left in place from the base table.
        { juce::Label::outlineColourId, 0x00000000, "Label outline (base)" },
        { juce::Label::outlineWhenEditingColourId, 0x00000000, "Label editing outline (base)" },
        { juce::Slider::backgroundColourId, 0x00000000, "Slider background (base)" },
        { juce::Slider::textBoxBackgroundColourId, 0x00000000, "Slider text box background (base)" },
        { juce::PopupMenu::headerTextColourId, 0x00000000, "PopupMenu header text (base)" },
        { juce::ComboBox::buttonColourId, 0xff000000, "ComboBox button (base)" },
        { juce::ToggleButton::textColourId, 0xff000000, "ToggleButton text (base)" },
        { juce::ToggleButton::tickDisabledColourId, 0xffb9b9b9, "ToggleButton tick disabled (base)" },
    });
}

// The track look is checked for its own entries plus three Lumeta entries it must leave in place.
TEST (ColourTables, TrackTableLaidOverLumeta)
{
    // Built with no component attached, so the rows describe the table it holds after
    // construction.
    LumetaTrackLookAndFeel look;

    // Where the track and Lumeta values differ, as with ComboBox background (0xfff6f6f6 here
    // against 0xff9494d0 in the Lumeta test), the track value is expected. Where they match, as
    // with the TextButton on colour 0xff141414, a row cannot show which table supplied the value.
    expectTable (look, {
        { juce::ComboBox::textColourId, 0xff141414, "ComboBox text" },
        { juce::ComboBox::backgroundColourId, 0xfff6f6f6, "ComboBox background" },
        { juce::ComboBox::outlineColourId, 0xfff6f6f6, "ComboBox outline" },
        { juce::ComboBox::arrowColourId, 0xff141414, "ComboBox arrow" },
        { juce::Slider::trackColourId, 0xff9494d0, "Slider track" },
        { juce::Slider::thumbColourId, 0xfff6f6f6, "Slider thumb" },
        { juce::Slider::textBoxTextColourId, 0xff141414, "Slider text box text" },
        { juce::Slider::textBoxOutlineColourId, 0x00000000, "Slider text box outline" },
        { juce::ToggleButton::tickColourId, 0xfff6f6f6, "ToggleButton tick" },
        { juce::TextButton::buttonColourId, 0xfff6f6f6, "TextButton button" },
        { juce::TextButton::buttonOnColourId, 0xff141414, "TextButton on" },
        { juce::TextButton::textColourOffId, 0xff141414, "TextButton text off" },
        { juce::TextButton::textColourOnId, 0xfff6f6f6, "TextButton text on" },
        // Lumeta entries the track table does not touch.
        { juce::PopupMenu::backgroundColourId, 0xff6d6d96, "PopupMenu background (Lumeta)" },
        { juce::Label::textColourId, 0xff141414, "Label text (Lumeta)" },
        { juce::Slider::rotarySliderOutlineColourId, 0xff141414, "Slider rotary outline (Lumeta)" },
    });
}
