// The factory tab's list: one row per program, each loading its program with "L".

#include "PresetTestSupport.h"
#include "presets/FactoryPresetListModel.h"
#include "presets/FactoryPresetRow.h"

#include <set>

using namespace tavro::PresetTesting;

namespace
{
    /** Records which rows the list asks names for. */
    struct RecordingModel : public FactoryPresetListModel
    {
        using FactoryPresetListModel::FactoryPresetListModel;

        // Records each row index that the list asks a name for, then returns the base model's
        // name.
        juce::String getNameForRow (int row) override
        {
            asked.insert (row);
            return FactoryPresetListModel::getNameForRow (row);
        }

        // A set collapses repeated asks, so begin and rbegin give the lowest and highest rows
        // asked.
        std::set<int> asked;
    };

    struct FactoryFixture : public ::testing::Test
    {
        // Members are built in declaration order, so the processor exists before the model that
        // holds a reference to it.
        std::unique_ptr<VEXDrumAudioProcessor> processor = makeProcessor();
        RecordingModel model { *processor };
    };
} // namespace

TEST_F (FactoryFixture, ListsEveryProgramByItsNameAndNothingBeyond)
{
    ASSERT_EQ (model.getNumRows(), 27);

    // The list is 30 rows of 34 pixels high, so rows 27 to 33 are on screen and must hold no row
    // component.
    ListOf list (model, 30 * 34);

    for (int i = 0; i < 27; ++i)
    {
        auto* row = dynamic_cast<FactoryPresetRow*> (list.row (i));
        ASSERT_NE (row, nullptr) << i;
        EXPECT_EQ (row->getRowNumber(), i);
        EXPECT_EQ (findLabel (*row)->getText(), processor->getProgramName (i));
        EXPECT_FALSE (findLabel (*row)->getText().contains ("_"));
    }

    for (int i = 27; i < 34; ++i)
        EXPECT_EQ (list.row (i), nullptr) << i;

    ASSERT_FALSE (model.asked.empty());
    EXPECT_GE (*model.asked.begin(), 0);
    EXPECT_LE (*model.asked.rbegin(), 26);
}

TEST_F (FactoryFixture, AListScrolledToItsEndAsksForNoProgramPastTheLast)
{
    // At 8 rows high, scrolling to row 26 shows rows 19 to 26, the last of them being the last
    // program.
    ListOf list (model, 8 * 34);
    list.list.scrollToEnsureRowIsOnscreen (26);

    EXPECT_NE (list.row (26), nullptr);
    EXPECT_LE (*model.asked.rbegin(), 26);
}

TEST_F (FactoryFixture, RowsAreNeverReused)
{
    // Handing the old row back to refreshComponentForRow deletes it; the SafePointer turns null
    // once that happens.
    auto* first = model.refreshComponentForRow (3, false, nullptr);
    juce::Component::SafePointer<juce::Component> watch (first);

    auto* second = model.refreshComponentForRow (3, false, first);
    EXPECT_EQ (watch.getComponent(), nullptr) << "the old row is deleted";
    ASSERT_NE (second, nullptr);

    // Rows outside 0 to 26 get no component, whether or not an old one is passed.
    EXPECT_EQ (model.refreshComponentForRow (27, false, second), nullptr);
    EXPECT_EQ (model.refreshComponentForRow (-1, false, nullptr), nullptr);
}

TEST_F (FactoryFixture, LoadButtonSelectsItsProgram)
{
    ListOf list (model, 27 * 34);
    auto fresh = makeProcessor();

    // Program 3 is set and the flag is cleared, so only the click can set program 13 and raise the
    // flag.
    processor->setCurrentProgram (3);
    processor->stateLoadedFlag = false;

    click (*findButton (*list.row (13), "L"));

    EXPECT_EQ (processor->getCurrentProgram(), 13);
    EXPECT_TRUE (processor->stateLoadedFlag.load());
    EXPECT_EQ (stateOf (*processor), stateOf (*fresh)) << "program 13 is the state a new instance starts with";

    click (*findButton (*list.row (5), "L"));
    EXPECT_EQ (processor->getCurrentProgram(), 5);
}

TEST_F (FactoryFixture, TheLoadButtonSitsAtTheRightEndAndTheNameBesideIt)
{
    ListOf list (model, 10 * 34);
    auto* row = list.row (2);

    const int w = row->getWidth();
    ASSERT_EQ (w, list.list.getViewport()->getMaximumVisibleWidth()) << "the list gives the row its width";
    // The 34-pixel square button ends 25 pixels from the right edge; the label runs from 20 to w -
    // 64, leaving 5 pixels before the button.
    EXPECT_EQ (findButton (*row, "L")->getBounds(), juce::Rectangle<int> (w - 59, 0, 34, 34));
    EXPECT_EQ (findLabel (*row)->getBounds(), juce::Rectangle<int> (20, 0, w - 84, 34));
    EXPECT_FLOAT_EQ (findLabel (*row)->getFont().getHeight(), 28.0f);
    EXPECT_FALSE (findLabel (*row)->isEditableOnSingleClick());
}

TEST_F (FactoryFixture, APressOnANameSelectsTheRowAndLoadsNothing)
{
    ListOf list (model, 10 * 34);
    processor->setCurrentProgram (3);

    // The row and its label take no clicks: the press lands on the list's own row.
    auto* hit = list.list.getComponentAt (juce::Point<int> (60, 2 * 34 + 17));
    ASSERT_NE (hit, nullptr);
    EXPECT_EQ (dynamic_cast<juce::Label*> (hit), nullptr);
    EXPECT_EQ (dynamic_cast<FactoryPresetRow*> (hit), nullptr);
    EXPECT_TRUE (hit->isParentOf (list.row (2)));

    // The event's position is relative to the hit component, so (60, 17) is the middle of that
    // row's height.
    const auto event = mouseEvent (*hit, { 60.0f, 17.0f });
    hit->mouseDown (event);
    hit->mouseUp (event);

    EXPECT_EQ (list.list.getSelectedRow(), 2);
    EXPECT_EQ (processor->getCurrentProgram(), 3);

    // A press on the button reaches the button.
    auto* load = findButton (*list.row (2), "L");
    // Adding 17 to the button's x gives the horizontal centre of the 34-pixel button in row 2.
    EXPECT_EQ (list.list.getComponentAt (juce::Point<int> (load->getX() + 17, 2 * 34 + 17)), load);
}
