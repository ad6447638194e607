#include "plugin/StandaloneSettings.h"

#include "engine/StateBlobValidator.h"
#include "plugin/StateString.h"

#include <juce_core/juce_core.h>

namespace tavro::StandaloneSettings
{
    bool removeUnloadableState (juce::PropertySet& settings)
    {
        // Read as the holder reads it, through the set's fallback. The user settings'
        // fallback is the settings common to all users, which on Linux are the same file.
        const auto text = settings.getValue (stateKey);

        if (text.isEmpty())
            return false;

        const auto size = StateString::decodedSize (text.toRawUTF8(), text.getNumBytesAsUTF8());

        // Decoded only once its size is known to fit its text.
        if (size.has_value() && *size > 0 && *size <= StateBlobValidator::maxBytes)
        {
            juce::MemoryBlock block;

            if (block.fromBase64Encoding (text) && block.getSize() == *size
                && StateBlobValidator::isWellFormed (block.getData(), block.getSize()))
                return false;
        }

        // Emptied rather than removed: a removed key would be read from the fallback again.
        settings.setValue (stateKey, juce::String());
        return true;
    }
} // namespace tavro::StandaloneSettings
