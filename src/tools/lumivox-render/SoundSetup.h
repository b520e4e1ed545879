#pragma once

#include "RenderOptions.h"

class LumivoxAudioProcessor;

// Builds the patch in layers on a processor that holds the defaults: the state file, then
// the preset, then every --set in command-line order. Fails on the first bad layer;
// warnings collect what was adjusted.
juce::Result setUpSound (LumivoxAudioProcessor& processor, const RenderOptions& options, juce::StringArray& warnings);
