#pragma once

#include "Checks.h"

#include <memory>
#include <vector>

// What the checks do as a host: make instances, find the synthesizer's parameters among the
// host's, set and read them in the host's own terms, save and restore state, run blocks.

using Instance = std::unique_ptr<juce::AudioPluginInstance>;

// A new instance prepared at this rate and block size, or nothing (the failure is logged).
Instance createPreparedInstance (CheckContext&, double sampleRate, int blockSize);

// Releases and deletes the instance on the message thread.
void destroyInstance (Instance&);

void prepare (juce::AudioPluginInstance&, double sampleRate, int blockSize);

// The host's parameters that stand for the synthesizer's, in the synthesizer's order; null
// where the host has none. (Hosts add their own, such as a bypass, and may order them apart.)
std::vector<juce::AudioProcessorParameter*> findSynthParameters (const CheckContext&, juce::AudioPluginInstance&);

// The host's value (0 to 1 in the host's own mapping) that asks the plug-in for this raw value.
float hostValueFor (const CheckContext&, const ReferenceSynth::Parameter&, float rawValue);

// The raw value the plug-in ends up holding when the host sets this value.
float rawValueReaching (const CheckContext&, const ReferenceSynth::Parameter&, float hostValue);

// The raw value that a host's parameter value stands for.
float rawValueShown (const CheckContext&, const ReferenceSynth::Parameter&, float hostValue);

// Whether two raw values of a parameter are the same once stored (as decimal text).
bool sameRawValue (const ReferenceSynth::Parameter&, float a, float b);

juce::MemoryBlock saveState (juce::AudioPluginInstance&);
void restoreState (juce::AudioPluginInstance&, const juce::MemoryBlock&);

// Runs blocks of silence without MIDI: hosts hand parameter changes over with the next block.
void runQuietBlocks (juce::AudioPluginInstance&, int numBlocks, int blockSize);
