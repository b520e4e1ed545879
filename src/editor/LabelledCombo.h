#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A caption over a full-width combo box of fixed height, centred in the space under the
// caption. The owner adds the items and attaches the box to its parameter.
class LabelledCombo : public juce::Component
{
public:
    explicit LabelledCombo (const juce::String& caption);

    void resized() override;

    juce::Label label;
    juce::ComboBox comboBox { juce::String() };

    static constexpr int captionHeight = 16;
    static constexpr int boxHeight = 24;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabelledCombo)
};
