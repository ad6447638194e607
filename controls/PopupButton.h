#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace VEX
{
    /** A text button with a context menu: a popup-menu press opens `popupMenu` and never
        presses or clicks the button, even when the mouse is dragged before release. Message
        thread. */
    class PopupButton : public juce::TextButton
    {
    public:
        PopupButton();
        ~PopupButton() override;

        void mouseDown (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;

        /** The context menu; each item carries its own action. */
        juce::PopupMenu popupMenu;

    protected:
        /** Shows `popupMenu` asynchronously with default options; an empty menu shows nothing. */
        virtual void showPopupMenu();

    private:
        bool inPopupPress = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupButton)
    };
} // namespace VEX
