#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A caption over a rotary slider with an editable value box below it. The owner sets the
// value suffix and attaches the slider to its parameter.
class LabelledKnob : public juce::Component
{
public:
    explicit LabelledKnob (const juce::String& caption);

    void resized() override;

    juce::Label label;
    juce::Slider slider;

    // Height of the caption strip above the slider.
    static constexpr int captionHeight = 16;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabelledKnob)
};
