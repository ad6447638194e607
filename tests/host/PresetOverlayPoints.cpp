/*
 * Builds a throwaway editor at the requested size, clicks its user tab so the slot rows exist, and
 * converts each found control's bounds into the editor's coordinates; all of it happens under a
 * temporary home that ends when the function returns.
 */
#include "PresetOverlayPoints.h"

#include "editor/PluginEditor.h"
#include "presets/UserPresetRow.h"
#include "tests/support/ComponentSearch.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestProcessor.h"

using tavro::TestSupport::find;
using tavro::TestSupport::findButton;
using tavro::TestSupport::findLabel;

PresetOverlayPoints PresetOverlayPoints::forWindow (int width, int height)
{
    const tavro::TestSupport::ScopedTemporaryHome home;
    PresetOverlayPoints points;

    auto processor = tavro::TestSupport::makeProcessor();
    auto editor = std::make_unique<VEXDrumAudioProcessorEditor> (*processor);
    editor->setSize (width, height);

    const auto inWindow = [&] (juce::Component* c)
    {
        // A missing component yields an empty rectangle, which isComplete then reports.
        return c == nullptr ? juce::Rectangle<int>() : editor->getLocalArea (c, c->getLocalBounds());
    };

    points.presetsButton = inWindow (findButton (*editor, "Presets"));

    if (auto* user = findButton (*editor, "user"))
    {
        points.userTab = inWindow (user);

        // The tab's click shows the user list, which builds the rows in view.
        user->setToggleState (true, juce::dontSendNotification);
        if (user->onClick != nullptr)
            user->onClick();

        // Row number 0 is the first user slot.
        if (auto* row = find<UserPresetRow> (*editor, [] (UserPresetRow& r) { return r.getRowNumber() == 0; }))
        {
            points.pencil = inWindow (findButton (*row, "E"));
            points.nameField = inWindow (findLabel (*row));
        }
    }

    // The editor goes before the default look-and-feel is cleared and before the temporary home
    // ends.
    editor.reset();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    return points;
}
