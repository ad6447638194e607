#pragma once

#include "engine/ParameterSet.h"

// The views of the step grid as the view selector numbers them: three views of their own, then
// one for each voice setting with a knob, at 4 + the setting's index. A view's mode is its id - 4.
namespace tavro::ModulationViewIds
{
    constexpr int gates = 1;      // the step buttons on the live mask
    constexpr int delay = 2;      // each step's "Time"
    constexpr int randomSkip = 3; // each step's "Skip"
    constexpr int firstSetting = 4;

    /** The settings with a knob and a per-step view: every one but the algorithm, a two-way
        choice made in its box. Being the last index, it leaves the others' ids without a gap. */
    constexpr int numSettingViews = ParameterSet::algorithm;
    static_assert (ParameterSet::algorithm == ParameterSet::numStepValues - 1, "the views of the settings before the algorithm");

    constexpr bool hasView (ParameterSet::Index setting) noexcept
    {
        return setting >= 0 && setting < numSettingViews;
    }

    /** The item id of a setting's per-step view. */
    constexpr int of (ParameterSet::Index setting) noexcept
    {
        return firstSetting + (int) setting;
    }

    /** The mode of a view id: -3 "Gates", -2 "Delay", -1 "Random Skip", else the setting's index. */
    constexpr int modeOf (int id) noexcept
    {
        return id - firstSetting;
    }
} // namespace tavro::ModulationViewIds
