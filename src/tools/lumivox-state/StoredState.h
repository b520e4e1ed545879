#pragma once

#include <juce_core/juce_core.h>

// Reads the processor's state block out of the app's settings file, where the standalone
// wrapper keeps it as the framework's base-64 text of a memory block under "filterState".
struct StoredState
{
    juce::MemoryBlock block;
    juce::String error; // empty when the block was read
};

StoredState readStoredState (const juce::File& settingsFile);
