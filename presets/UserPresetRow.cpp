#include "presets/UserPresetRow.h"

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
    editButton.onClick = [this] { nameLabel.showEditor(); };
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
        showUnavailable();
    else
        showFileName();
}

void UserPresetRow::showUnavailable()
{
    presetFile = juce::File();
    nameLabel.setText (unavailableText(), juce::dontSendNotification);

    for (auto* button : { &loadButton, &saveButton, &editButton })
        button->setEnabled (false);

    setAlpha (0.45f);
}

void UserPresetRow::showFileName()
{
    nameLabel.setText (PresetFileName::displayName (slot(), presetFile.getFileName()), juce::dontSendNotification);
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
    // An empty, missing, oversized or unreadable file is no preset: the state stays as it is.
    juce::MemoryBlock data;

    if (presetFile != juce::File() && folder.read (presetFile, data))
        processor.setStateInformation (data.getData(), (int) data.getSize());
}

void UserPresetRow::save()
{
    if (presetFile == juce::File())
        return;

    juce::MemoryBlock data;
    processor.getStateInformation (data);
    folder.write (presetFile, data);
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
    if (presetFile == juce::File())
        return;

    // The row always shows the name of the file on disk: a refused or failed rename puts
    // the old name back.
    if (const auto safe = PresetFileName::makeSafe (typed))
    {
        const auto target = folder.fileFor (slot(), *safe);

        if (target != juce::File() && (target == presetFile || folder.rename (presetFile, target)))
            presetFile = target;
    }

    showFileName();
}

void UserPresetRow::editorShown (juce::Label*, juce::TextEditor&)
{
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

void UserPresetRow::editorHidden (juce::Label*, juce::TextEditor&)
{
}
