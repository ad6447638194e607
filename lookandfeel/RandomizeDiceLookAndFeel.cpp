/*
 * Draws the dice buttons' faces as pip paths rebuilt from the button's current size at every
 * paint. They are filled in the colour the shared IconDrawing helper gives for the press state, so
 * they match the other track icons.
 */
#include "lookandfeel/RandomizeDiceLookAndFeel.h"

#include "lookandfeel/IconDrawing.h"

RandomizeDiceLookAndFeel::~RandomizeDiceLookAndFeel() = default;

juce::Path RandomizeDiceLookAndFeel::makeFace (int n, int width, int height)
{
    juce::Path pips;

    // An empty path here is how drawButtonText knows to draw nothing.
    if (n < 1 || n > 6)
        return pips;

    // Pip sizes follow the width only, in whole pixels.
    const auto d = (float) (int) (5.0f * (float) width / 24.0f);
    const auto w = (float) width;
    const auto h = (float) height;

    // Pips sit on a 3 x 3 grid. On a 24 x 24 button the columns fall at 6.24, 12 and 17.76, the
    // rows at 6.72, 12 and 17.28, and d is 5; a width of 30 gives d = (int) 6.25 = 6.
    const auto left = 0.26f * w, middle = 0.5f * w, right = 0.74f * w;
    const auto top = 0.28f * h, centre = 0.5f * h, bottom = 0.72f * h;

    const auto addPip = [&] (float cx, float cy) { pips.addEllipse (cx - d / 2.0f, cy - d / 2.0f, d, d); };

    // The faces build on each other: odd n add the centre, n >= 2 one diagonal, n >= 4 the other,
    // and 6 the side middles. So 3 is the centre plus one diagonal, and 5 is the centre plus all
    // four corners.
    if (n == 1 || n == 3 || n == 5)
        addPip (middle, centre);

    if (n >= 2)
    {
        addPip (right, top);
        addPip (left, bottom);
    }

    if (n >= 4)
    {
        addPip (left, top);
        addPip (right, bottom);
    }

    if (n == 6)
    {
        addPip (left, centre);
        addPip (right, centre);
    }

    return pips;
}

void RandomizeDiceLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool,
                                               bool shouldDrawButtonAsDown)
{
    // Leading digits as a decimal number, 0 when there are none.
    const auto face = makeFace (button.getButtonText().getIntValue(), button.getWidth(), button.getHeight());

    // Captions outside 1 to 6, such as "" (which reads as 0), leave the button blank.
    if (face.isEmpty())
        return;

    g.setColour (tavro::IconDrawing::pressedOrOffTextColour (button, shouldDrawButtonAsDown));
    g.fillPath (face);
}
