#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>

// One parameter as an LV2 patch property, described the way hosts read it: its label, its
// value type (whole numbers for counts and choices), its range, default and unit in the
// parameter's own units, and for a choice one menu entry per choice, valued by its index.
// Fails (returns an empty string and sets error) for a unit that LV2 has no name for.
std::string describeParameterInTurtle (const juce::RangedAudioParameter& parameter, std::string& error);

// A float in Turtle's decimal form: the shortest text that reads back as the same float, with
// a fractional part ("25.0", "0.0005", "-6.0").
std::string turtleDecimal (float value);
