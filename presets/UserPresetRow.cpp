#include "presets/UserPresetRow.h"

#include "controls/EmbeddedFieldFocus.h"
#include "presets/PresetFileName.h"

using tavro::PresetFileName;

UserPresetRow::UserPresetRow (VEXDrumAudioProcessor& p, int row)
    : FactoryPresetRow (p, row), folder (tavro::UserPresetFolder::defaultLocation())
{
    saveButton.setButtonText ("S");
    saveButton.onClick = [this] { save(); };
    saveButton.setLookAndFeel (&saveLookAndFeel);
    addAndMakeVisible (saveButton);

    editButton.setButtonText ("E");
    editButton.onClick = [this] { edit(); };
    editButton.setLookAndFeel (&editLookAndFeel);
    addAndMakeVisible (editButton);

    loadButton.onClick = [this] { load(); };

    nameLabel.setInterceptsMouseClicks (false, true);
    nameLabel.addListener (this);

    presetFolderPath = folder.getFolder().getFullPathName() + "/";
    lookUpSlotFile();
}

UserPresetRow::~UserPresetRow()
{
    nameLabel.removeListener (this);

    // The two looks are declared after the buttons that use them, so they go first.
    saveButton.setLookAndFeel (nullptr);
    editButton.setLookAndFeel (nullptr);
}

void UserPresetRow::lookUpSlotFile()
{
    if (! folder.prepare())
    {
        showUnavailable();
        return;
    }

    presetFile = folder.slotFile (slot());

    if (presetFile == juce::File())
    {
        showUnavailable();
        return;
    }

    available = true;
    showSlotOnDisk();
}

void UserPresetRow::showUnavailable()
{
    available = false;
    presetFile = juce::File();
    nameLabel.setText (unavailableText(), juce::dontSendNotification);

    for (auto* button : { &loadButton, &saveButton, &editButton })
        button->setEnabled (false);

    setAlpha (0.45f);
}

void UserPresetRow::showSlotOnDisk()
{
    // A slot whose file went meanwhile shows the name a save would now give it.
    presetFile = folder.findSlotFile (slot());
    const auto name = presetFile == juce::File() ? PresetFileName::defaultName (slot())
                                                 : PresetFileName::displayName (slot(), presetFile.getFileName());
    nameLabel.setText (name, juce::dontSendNotification);
}

void UserPresetRow::paint (juce::Graphics&)
{
}

void UserPresetRow::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    loadButton.setBounds (w - h - 25, 0, h, h);
    saveButton.setBounds (w - 2 * h - 30, 0, h, h);
    editButton.setBounds (w - 3 * h - 35, 0, h, h);
    nameLabel.setBounds (20, 0, w - 3 * h - 60, h);
}

void UserPresetRow::load()
{
    if (! available)
        return;

    // An empty, missing, oversized or unreadable file is no preset: the state stays as it is.
    const auto file = folder.findSlotFile (slot());
    juce::MemoryBlock data;

    if (file != juce::File() && folder.read (file, data))
        processor.setStateInformation (data.getData(), (int) data.getSize());

    showSlotOnDisk();
}

void UserPresetRow::save()
{
    if (! available)
        return;

    // Into the slot's file as it is named now; a slot whose file went gets a new one under
    // the default name, as a newly shown slot does.
    auto file = folder.findSlotFile (slot());

    if (file == juce::File())
        file = folder.fileFor (slot(), PresetFileName::defaultName (slot()));

    // Bytes the plug-in would refuse to load are never written over the slot's preset.
    juce::MemoryBlock data;
    processor.getStateInformation (data);
    const bool saved = processor.acceptsState (data.getData(), data.getSize()) && folder.writeSlotFile (slot(), file, data);

    showSlotOnDisk();

    if (! saved)
        nameLabel.setText (saveFailedText(), juce::dontSendNotification);
}

void UserPresetRow::edit()
{
    if (! available)
        return;

    // The editor starts from the name on disk, not from an old one or a message.
    showSlotOnDisk();
    nameLabel.showEditor();
}

void UserPresetRow::labelTextChanged (juce::Label* label)
{
    if (label->getText().trim().isEmpty())
    {
        // A cleared name becomes the slot's default name, which goes through the rename below.
        label->setText (PresetFileName::defaultName (slot()), juce::sendNotificationSync);
        return;
    }

    renameTo (label->getText());
}

void UserPresetRow::renameTo (const juce::String& typed)
{
    if (! available)
        return;

    // The row always shows the name of the file on disk: a refused or failed rename puts
    // the old name back.
    const auto file = folder.findSlotFile (slot());
    const auto safe = PresetFileName::makeSafe (typed);

    if (file != juce::File() && safe.has_value())
        if (const auto target = folder.fileFor (slot(), *safe); target != juce::File() && target != file)
            folder.rename (file, target);

    showSlotOnDisk();
}

void UserPresetRow::editorShown (juce::Label*, juce::TextEditor& editor)
{
    // In a window embedded in a host's, the field keeps the keys only with help: the
    // window gives them back to the host while no field is open.
    tavro::EmbeddedFieldFocus::fieldOpened (editor);

    // Moves the row towards the visible part of the list in proportion to its slot number,
    // never so far that the row being edited leaves the view.
    auto* listBox = findParentComponentOfClass<juce::ListBox>();

    if (listBox == nullptr)
        return;

    auto* viewport = listBox->getViewport();

    if (viewport == nullptr || viewport->getViewedComponent() == nullptr)
        return;

    const int contentHeight = viewport->getViewedComponent()->getHeight();
    const int viewHeight = viewport->getHeight();
    int y = juce::roundToInt ((contentHeight - viewHeight) * rowNumber * 1.5 / 32);

    const int rowHeight = listBox->getRowHeight();
    y = juce::jmin (y, rowNumber * rowHeight);
    y = juce::jmax (y, (rowNumber + 1) * rowHeight - viewHeight, 0);

    viewport->setViewPosition (viewport->getViewPositionX(), y);
}

void UserPresetRow::editorHidden (juce::Label*, juce::TextEditor& editor)
{
    // There the keyboard goes back to the host.
    tavro::EmbeddedFieldFocus::fieldClosed (editor);
}
