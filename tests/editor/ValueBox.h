#pragma once

#include "editor/LabelledKnob.h"

#include <stdexcept>

namespace editortest
{
// The value box of a knob: the label its slider shows the value in and takes typing in.
inline juce::Label& valueBoxOf (LabelledKnob& knob)
{
    for (auto* child : knob.slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return *label;
    throw std::runtime_error ("the knob has no value box");
}
} // namespace editortest
