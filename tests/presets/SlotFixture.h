#pragma once

// The fixture of the user slot tests: a private documents folder, a processor, the user model
// and a list showing some of its rows.

#include "PresetTestSupport.h"
#include "presets/PresetFileName.h"
#include "presets/UserPresetListModel.h"
#include "presets/UserPresetRow.h"

namespace tavro::PresetTesting
{
    inline constexpr int rowHeight = 34;

    /** A processor, the user model and a list showing `visibleRows` rows of it. */
    struct SlotFixture : public ::testing::Test
    {
        void show (int visibleRows = 16)
        {
            list = std::make_unique<ListOf> (model, visibleRows * rowHeight);
        }

        UserPresetRow& row (int index)
        {
            auto* r = dynamic_cast<UserPresetRow*> (list->row (index));
            EXPECT_NE (r, nullptr) << "no row for slot index " << index;
            return *r;
        }

        juce::String labelOf (int index) { return findLabel (row (index))->getText(); }

        void clickOn (int index, const char* text) { click (*findButton (row (index), text)); }

        juce::File file (const juce::String& name) const { return home.presetFolder().getChildFile (name); }

        /** Puts a preset file into the folder before the list looks. */
        void plant (const juce::String& name, const juce::MemoryBlock& data)
        {
            home.presetFolder().createDirectory();

            // (replaceWithData deletes the file when there is nothing to write)
            const bool written = data.isEmpty() ? file (name).create().wasOk()
                                                : file (name).replaceWithData (data.getData(), data.getSize());
            ASSERT_TRUE (written) << name;
        }

        /** Sets a file's modification time an hour back, so another file of its slot is newer. */
        static void makeOlder (const juce::File& f)
        {
            ASSERT_TRUE (f.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::hours (1)));
        }

        /** The names of the slot's files on disk, sorted and joined by ", ". */
        juce::String slotFiles (int slot) const
        {
            juce::StringArray names;

            for (const auto& name : home.presetFileNames())
                if (name.startsWith (tavro::PresetFileName::prefix (slot)))
                    names.add (name);

            return names.joinIntoString (", ");
        }

        /** Moves the processor to another state, so a load has something to change. */
        void changeState() { processor->setCurrentProgram (3); }

        TemporaryHome home;
        std::unique_ptr<VEXDrumAudioProcessor> processor = makeProcessor();
        UserPresetListModel model { *processor };
        std::unique_ptr<ListOf> list;
    };
} // namespace tavro::PresetTesting
