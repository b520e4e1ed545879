#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The one entry point through which every wrapper creates the synthesizer.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();
