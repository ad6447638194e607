#pragma once

#include "lookandfeel/EditLookAndFeel.h"
#include "lookandfeel/SaveLookAndFeel.h"
#include "presets/FactoryPresetRow.h"
#include "presets/UserPresetFolder.h"

/** One user preset slot: its name and the buttons "E" (rename), "S" (save the current state
    into the slot) and "L" (load it). The slot is one file in the user preset folder, found
    anew on disk by its slot number at every action, since another window may have renamed
    it meanwhile; the row creates it empty when it is built and the slot has none, and shows
    the file's name after every action. Where the folder cannot be written the row shows the
    slot as unavailable and does nothing. Message thread. */
class UserPresetRow : public FactoryPresetRow, private juce::Label::Listener
{
public:
    /** `rowNumber` is the slot index 0 to 31 (slot rowNumber + 1). */
    UserPresetRow (VEXDrumAudioProcessor&, int rowNumber);
    ~UserPresetRow() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The slot's file as the row last found it; empty while the slot is unavailable or
        has no file. */
    const juce::File& getPresetFile() const noexcept { return presetFile; }

    /** The text a row shows for a slot whose folder cannot be written. */
    static juce::String unavailableText() { return "unavailable"; }

    /** The text a row shows, until its next action, after a save that wrote nothing: the
        disk refused it, or the state's bytes would not load again. */
    static juce::String saveFailedText() { return "save failed"; }

private:
    void editorShown (juce::Label*, juce::TextEditor&) override;
    void editorHidden (juce::Label*, juce::TextEditor&) override;
    void labelTextChanged (juce::Label*) override;

    int slot() const noexcept { return rowNumber + 1; }
    void lookUpSlotFile();
    void showUnavailable();
    void load();
    void save();
    void edit();
    void renameTo (const juce::String& typed);
    void showSlotOnDisk();

    bool available = false;
    juce::File presetFile;
    juce::String presetFolderPath;
    juce::TextButton editButton;
    juce::TextButton saveButton;
    SaveLookAndFeel saveLookAndFeel;
    EditLookAndFeel editLookAndFeel;
    tavro::UserPresetFolder folder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserPresetRow)
};
