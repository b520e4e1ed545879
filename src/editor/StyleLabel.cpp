/*
 * Gives a label its text without sending a change notification, centred alignment, a bold font of
 * the given height with extra letter spacing, and one colour.
 */
#include "editor/StyleLabel.h"

void styleLabel (juce::Label& label, const juce::String& text, juce::Colour colour, float height, float kerning)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);

    juce::Font font (height, juce::Font::bold);
    font.setExtraKerningFactor (kerning);
    label.setFont (font);

    label.setColour (juce::Label::textColourId, colour);
    label.setInterceptsMouseClicks (false, false);
}
