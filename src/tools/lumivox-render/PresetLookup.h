#pragma once

#include <juce_core/juce_core.h>

// A factory preset by bank index ("12") or by name in any letter case ("trance lead").
// Fails naming the closest names when nothing matches.
juce::Result findFactoryPreset (const juce::String& nameOrIndex, int& bankIndex);
