// The copy, paste and clear menus of the voice buttons, the track drag-out buttons and the
// pattern buttons, and the track and pattern copies into the processor's clipboards.
//
// The menus are the only record of what was copied last (the ticked "Copy") and of whether
// Paste is offered. Their actions run after the menu has closed, posted to the message
// loop; by then the window may have been closed, so each action holds the window by a safe
// pointer and does nothing once it is gone.

#include "editor/PluginEditor.h"

#include "editor/StoreAccess.h"

namespace
{
    using Editor = VEXDrumAudioProcessorEditor;
    using EditorAction = void (Editor::*) (int);

    std::function<void()> guarded (Editor& editor, EditorAction action, int index)
    {
        return [window = juce::Component::SafePointer<Editor> (&editor), action, index]
        {
            if (auto* e = window.getComponent())
                (e->*action) (index);
        };
    }

    bool isPattern (int pattern) noexcept
    {
        return pattern >= 0 && pattern < VEXDrumAudioProcessor::numPatterns;
    }
} // namespace

//==============================================================================
void VEXDrumAudioProcessorEditor::fillVoiceMenu (int voice)
{
    fillMenu (MenuKind::voice, voice, audioProcessor.voiceClipboard.isValid(), false);
}

void VEXDrumAudioProcessorEditor::fillTrackMenu (int track)
{
    // A track copy from an earlier window is not offered: only one made in this window is.
    fillMenu (MenuKind::track, track, false, false);
}

void VEXDrumAudioProcessorEditor::fillPatternMenu (int pattern)
{
    fillMenu (MenuKind::pattern, pattern, audioProcessor.patternClipboard.isValid(), false);
}

void VEXDrumAudioProcessorEditor::fillMenu (MenuKind kind, int index, bool pasteEnabled, bool copyTicked)
{
    struct Actions
    {
        juce::PopupMenu& menu;
        EditorAction copy, paste, clear;
    };

    const auto actions = kind == MenuKind::voice ? Actions { voiceButtons[index].popupMenu, &Editor::voicePopupCopyCallback,
                                                             &Editor::pasteVoice, &Editor::clearVoice }
                       : kind == MenuKind::track ? Actions { trackDragButtons[index].popupMenu, &Editor::trackPopupCopyCallback,
                                                             &Editor::pasteTrack, &Editor::clearTrack }
                                                 : Actions { patternButtons[index].popupMenu, &Editor::patternPopupCopyCallback,
                                                             &Editor::pastePattern, &Editor::clearPattern };

    actions.menu.clear();
    actions.menu.addItem ("Copy", true, copyTicked, guarded (*this, actions.copy, index));
    actions.menu.addItem ("Paste", pasteEnabled, false, guarded (*this, actions.paste, index));
    actions.menu.addItem ("Clear", true, false, guarded (*this, actions.clear, index));
}

void VEXDrumAudioProcessorEditor::refillMenusAfterCopy (MenuKind kind, int copied)
{
    const int count = kind == MenuKind::pattern ? numPatterns : numLanes;
    for (int i = 0; i < count; ++i)
        fillMenu (kind, i, true, i == copied);
}

//==============================================================================
void VEXDrumAudioProcessorEditor::voicePopupCopyCallback (int voice)
{
    audioProcessor.voiceClipboard = juce::ValueTree ("clipboard");
    audioProcessor.saveVoice (voice, audioProcessor.voiceClipboard);

    refillMenusAfterCopy (MenuKind::voice, voice);
}

void VEXDrumAudioProcessorEditor::trackPopupCopyCallback (int track)
{
    const int active = audioProcessor.activePattern.load();
    if (! isPattern (active))
        return;

    const tavro::StoreAccess store (audioProcessor);
    store.storeLiveTracks (active);
    audioProcessor.trackClipboard = store.makeTrackClipboard (active, track);

    refillMenusAfterCopy (MenuKind::track, track);
}

void VEXDrumAudioProcessorEditor::patternPopupCopyCallback (int pattern)
{
    const tavro::StoreAccess store (audioProcessor);

    // Only the active pattern's masks, speeds and lengths live elsewhere while it plays.
    if (pattern == audioProcessor.activePattern.load())
        store.storeLiveTracks (pattern);

    audioProcessor.patternClipboard = store.makePatternClipboard (pattern);

    refillMenusAfterCopy (MenuKind::pattern, pattern);
}

//==============================================================================
void VEXDrumAudioProcessorEditor::pasteVoice (int voice)
{
    audioProcessor.loadVoice (voice, audioProcessor.voiceClipboard);
}

void VEXDrumAudioProcessorEditor::clearVoice (int voice)
{
    audioProcessor.initVoice (voice);
}

void VEXDrumAudioProcessorEditor::pastePattern (int pattern)
{
    audioProcessor.loadPattern (pattern, audioProcessor.patternClipboard);
    reloadIfActive (pattern);
}

void VEXDrumAudioProcessorEditor::clearPattern (int pattern)
{
    audioProcessor.initPattern (pattern);
    reloadIfActive (pattern);
}

void VEXDrumAudioProcessorEditor::pasteTrack (int track)
{
    changeActiveTrack ([this, track] { audioProcessor.loadTrack (track, audioProcessor.trackClipboard); });
}

void VEXDrumAudioProcessorEditor::clearTrack (int track)
{
    changeActiveTrack ([this, track] { audioProcessor.initTrack (track); });
}

void VEXDrumAudioProcessorEditor::changeActiveTrack (const std::function<void()>& change)
{
    const int active = audioProcessor.activePattern.load();
    if (! isPattern (active))
        return;

    // The next block reloads all six live tracks from the store without saving them first,
    // so the live edits of the five other tracks go into the store before it does.
    tavro::StoreAccess (audioProcessor).storeLiveTracks (active);
    change();
    reload (active);
}

void VEXDrumAudioProcessorEditor::reloadIfActive (int pattern)
{
    if (pattern == audioProcessor.activePattern.load())
        reload (pattern);
}

void VEXDrumAudioProcessorEditor::reload (int pattern)
{
    // No pattern active: the next audio block loads the selected one into the live tracks
    // and raises the pattern-changed flag, which rebuilds the step views.
    audioProcessor.activePattern.store (-1);
    patternButtons[pattern].triggerClick();
}
