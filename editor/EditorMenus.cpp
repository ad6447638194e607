// The copy, paste and clear menus of the voice buttons, the track drag-out buttons and the
// pattern buttons, and the track and pattern copies into the processor's clipboards.
//
// The menus are the only record of what was copied last (the ticked "Copy") and of whether
// Paste is offered. Their actions run after the menu has closed, posted to the message
// loop; by then the window may have been closed, so each action holds the window by a safe
// pointer and does nothing once it is gone.
//
// An action that reads the active pattern and then writes the live tracks into it, or the
// store into the live tracks, holds off the audio thread's pattern switch meanwhile: the
// switch marks its new pattern active before that pattern's values are live, and a write in
// between would put the pattern being left into the one being entered.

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
    auto hold = audioProcessor.holdPatternSwitch();

    const int active = audioProcessor.activePattern.load();
    if (! isPattern (active))
        return;

    const tavro::StoreAccess store (audioProcessor);
    store.storeLiveTracks (active);
    audioProcessor.trackClipboard = store.makeTrackClipboard (active, track);
    hold.unlock();

    refillMenusAfterCopy (MenuKind::track, track);
}

void VEXDrumAudioProcessorEditor::patternPopupCopyCallback (int pattern)
{
    auto hold = audioProcessor.holdPatternSwitch();
    const tavro::StoreAccess store (audioProcessor);

    // Only the active pattern's masks, speeds and lengths live elsewhere while it plays.
    if (pattern == audioProcessor.activePattern.load())
        store.storeLiveTracks (pattern);

    audioProcessor.patternClipboard = store.makePatternClipboard (pattern);
    hold.unlock();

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
    // Held from the paste on: a switch away from the pattern in between would store its old
    // live tracks over the pasted ones.
    const auto hold = audioProcessor.holdPatternSwitch();
    audioProcessor.loadPattern (pattern, audioProcessor.patternClipboard);
    reloadIfActive (pattern);
}

void VEXDrumAudioProcessorEditor::clearPattern (int pattern)
{
    const auto hold = audioProcessor.holdPatternSwitch();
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
    const auto hold = audioProcessor.holdPatternSwitch();

    const int active = audioProcessor.activePattern.load();
    if (! isPattern (active))
        return;

    // All six live tracks are reloaded from the store below, so the live edits of the five
    // other tracks go into the store first.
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
    // The changed pattern goes live at once rather than with the next audio block, which may
    // be far off (a suspended plug-in, a Standalone without a device): a step clicked in
    // between is kept by that block and by a save. The pattern-changed flag this raises
    // rebuilds the step views.
    audioProcessor.reloadLiveTracks (pattern);
    patternButtons[pattern].triggerClick();
}
