#pragma once

#include <juce_core/juce_core.h>

class LumivoxAudioProcessor;

// Restores a state file as the app's "Save current state..." writes it. Unlike the
// synth, which ignores a block it cannot use, this fails with the reason, because the user
// asked for that file by name.
juce::Result loadStateFile (LumivoxAudioProcessor& processor, const juce::File& file);
