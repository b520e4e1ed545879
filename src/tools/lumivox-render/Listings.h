#pragma once

#include <juce_core/juce_core.h>

class LumivoxAudioProcessor;

// One line per factory preset: bank index, category, name.
juce::String listFactoryPresets();

// One line per parameter: identifier, name, range, default, unit, and the value the
// processor holds now (the patch a render would use).
juce::String listParameters (LumivoxAudioProcessor& processor);
