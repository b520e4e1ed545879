#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// Reads a value typed into a knob's value box, in the knob's own unit ("%", "Hz", "s", "dB",
// "v"): a number with a point or a comma as the decimal mark, optionally signed, optionally
// followed by the unit or a scaled form of it ("250 ms" on a time in seconds, "2 kHz" or "1.5k"
// on a frequency). Gives nothing for text that is not such a value, including a number followed
// by some other unit. The result is not limited to the control's range.
std::optional<double> parseTypedValue (const juce::String& text, const juce::String& unit);

// Makes a slider read typed text with parseTypedValue, in the unit of its value suffix; text
// that is not a value leaves the slider where it was. Call it after attaching the slider to its
// parameter, as the attachment installs a reader of its own.
void readTypedValuesInOwnUnit (juce::Slider& slider);
