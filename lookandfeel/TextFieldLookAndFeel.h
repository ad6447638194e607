#pragma once

#include "lookandfeel/LumetaLookAndFeel.h"

// Held by each preset row as the source of its name label's font (getRaisonneFont); it is
// given to no component.
class TextFieldLookAndFeel : public LumetaLookAndFeel
{
public:
    TextFieldLookAndFeel() = default;
    ~TextFieldLookAndFeel() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextFieldLookAndFeel)
};
