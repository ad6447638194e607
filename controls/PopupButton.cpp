#include "controls/PopupButton.h"

namespace VEX
{
    PopupButton::PopupButton() = default;

    PopupButton::~PopupButton() = default;

    void PopupButton::mouseDown (const juce::MouseEvent& e)
    {
        inPopupPress = e.mods.isPopupMenu();

        if (inPopupPress)
        {
            showPopupMenu();
            return;
        }

        juce::TextButton::mouseDown (e);
    }

    void PopupButton::mouseDrag (const juce::MouseEvent& e)
    {
        // The button's own drag would mark it down while over it, and its release would click.
        if (! inPopupPress)
            juce::TextButton::mouseDrag (e);
    }

    void PopupButton::mouseUp (const juce::MouseEvent& e)
    {
        if (inPopupPress)
        {
            inPopupPress = false;
            return;
        }

        juce::TextButton::mouseUp (e);
    }

    void PopupButton::showPopupMenu()
    {
        if (popupMenu.getNumItems() > 0)
            popupMenu.showMenuAsync (juce::PopupMenu::Options());
    }
} // namespace VEX
