/*
 * Only the destructor is defined here; everything else is inherited.
 */
#include "lookandfeel/TextFieldLookAndFeel.h"

TextFieldLookAndFeel::~TextFieldLookAndFeel() = default;
