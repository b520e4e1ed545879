#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>

// The three description files that the framework writes into the LV2 bundle.
struct Lv2Description
{
    std::string dsp, ui, manifest;
};

// Mends the framework's description of the plug-in in place, so that hosts read what the
// plug-in does and a strict validator finds nothing to object to (every change is explained
// where it is made). The plug-in binary and its state are not touched. Mending a description
// twice changes nothing the second time. Returns what was not as expected (the framework then
// wrote something this step does not know, and nothing should be shipped), or an empty string.
std::string mendDescription (Lv2Description& description,
                             const juce::Array<juce::AudioProcessorParameter*>& parameters,
                             const std::string& pluginUri);
