#pragma once

#include <juce_core/juce_core.h>

// The candidates that look most like what was typed, best first: those that contain it, then
// those a few typing slips away. Used to suggest a name when one is not recognised.
juce::StringArray findCloseMatches (const juce::String& typed, const juce::StringArray& candidates, int maxMatches = 3);

// "a", "b" or "c": a list of names for a message.
juce::String joinQuoted (const juce::StringArray& names);
