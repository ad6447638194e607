#include "engine/ParameterSet.h"

#include "engine/VoiceSettings.h"

#include <utility>

namespace
{
    template <typename Indices>
    struct StoredNames;

    // One element per index, each the stored name of the table's row for that index.
    template <std::size_t... index>
    struct StoredNames<std::index_sequence<index...>>
    {
        static inline const juce::String inIndexOrder[] { juce::String (tavro::voiceSettingAt ((int) index).storedName)... };
    };
}

const juce::String (&ParameterSet::parameterStrs)[ParameterSet::numStepValues] =
    StoredNames<std::make_index_sequence<ParameterSet::numStepValues>>::inIndexOrder;
