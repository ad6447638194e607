#pragma once

namespace juce
{
    class PropertySet;
}

namespace tavro::StandaloneSettings
{
    /** Where JUCE's Standalone holder keeps the plug-in's state in its settings. */
    inline constexpr const char* stateKey = "filterState";

    /** Empties the plug-in's stored state in the Standalone's settings when it would not load:
        a string whose size cannot be believed (the holder would decode it unchecked and stop
        the app at every start), or bytes the plug-in's state check refuses. The holder takes
        an empty state for none, and the plug-in starts at its defaults; every other setting
        stays. Call it before the holder reads the settings. True when it emptied a state. */
    bool removeUnloadableState (juce::PropertySet& settings);
} // namespace tavro::StandaloneSettings
