#include "editor/LabelledCombo.h"

#include "editor/Palette.h"
#include "editor/StyleLabel.h"

#include <algorithm>

LabelledCombo::LabelledCombo (const juce::String& caption)
{
    styleLabel (label, caption, Palette::textMuted, 10.5f, 0.08f);
    addAndMakeVisible (label);
    addAndMakeVisible (comboBox);
}

void LabelledCombo::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int c = std::min (h, captionHeight);
    label.setBounds (0, 0, w, c);
    // When the space under the caption is shorter than the box, the box still keeps its
    // height and rides up over the caption (the division truncates toward zero).
    comboBox.setBounds (0, c + (h - c - boxHeight) / 2, w, boxHeight);
}
