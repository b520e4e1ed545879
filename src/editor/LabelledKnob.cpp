#include "editor/LabelledKnob.h"

#include "editor/Palette.h"
#include "editor/StyleLabel.h"

#include <algorithm>

LabelledKnob::LabelledKnob (const juce::String& caption)
{
    styleLabel (label, caption, Palette::textMuted, 10.5f, 0.08f);
    addAndMakeVisible (label);

    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 74, 16);
    // Set here rather than left to the look and feel, so the value text looks the same
    // whichever look and feel the knob ends up under.
    slider.setColour (juce::Slider::textBoxTextColourId, Palette::textMuted);
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000u));
    addAndMakeVisible (slider);
}

void LabelledKnob::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int c = std::min (h, captionHeight);
    label.setBounds (0, 0, w, c);
    slider.setBounds (0, c, w, h - c);
}
