#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The one way every caption and header text of the editor is set up: centred, bold, spaced
// out by `kerning`, and transparent to the mouse so clicks reach whatever lies underneath.
void styleLabel (juce::Label& label, const juce::String& text, juce::Colour colour, float height, float kerning);
