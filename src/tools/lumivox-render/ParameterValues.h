#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class LumivoxAudioProcessor;

// "id=value" from --set: the value in the parameter's own units, or for a choice its name
// (any letter case) or index. A number outside the range is clamped, as a host's would be,
// and reported in warnings.
juce::Result applyAssignment (LumivoxAudioProcessor& processor, const juce::String& assignment, juce::StringArray& warnings);

// The current value of a parameter in its own units, in the form --set accepts.
juce::String describeValue (const juce::RangedAudioParameter& parameter, float rawValue);

// "0 to 100", "7 to 24", or the choice names joined with "|".
juce::String describeRange (const juce::RangedAudioParameter& parameter);
