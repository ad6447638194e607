// The copy, paste and clear menus of the voice buttons, the track drag-out buttons and the
// pattern buttons.
//
// STAND-IN: the three items are in place, with Paste offered as a new window offers it, but
// their actions do nothing yet.

#include "editor/PluginEditor.h"

namespace
{
    void addItems (juce::PopupMenu& menu, bool pasteEnabled)
    {
        menu.clear();
        menu.addItem ("Copy", true, false, [] {});
        menu.addItem ("Paste", pasteEnabled, false, [] {});
        menu.addItem ("Clear", true, false, [] {});
    }
} // namespace

void VEXDrumAudioProcessorEditor::fillVoiceMenu (int voice)
{
    addItems (voiceButtons[voice].popupMenu, audioProcessor.voiceClipboard.isValid());
}

void VEXDrumAudioProcessorEditor::fillTrackMenu (int track)
{
    // A track copy from an earlier window is not offered: only one made in this window is.
    addItems (trackDragButtons[track].popupMenu, false);
}

void VEXDrumAudioProcessorEditor::fillPatternMenu (int pattern)
{
    addItems (patternButtons[pattern].popupMenu, audioProcessor.patternClipboard.isValid());
}
