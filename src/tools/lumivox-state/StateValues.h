#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

// The 25 raw parameter values of a processor, as "id" and value in the parameter's own units,
// in parameter index order.
using StateValues = std::vector<std::pair<juce::String, float>>;

// What a fresh processor holds after it was given this block, or nothing when the processor
// ignores the block.
std::optional<StateValues> valuesAfterLoading (const juce::MemoryBlock& block);

struct EncodedState
{
    juce::MemoryBlock block;
    juce::String error; // why a value could not be set (unknown id, outside the range); empty if none
};

// The block a processor stores after each listed parameter was set to its raw value (the
// others keep their defaults).
EncodedState blockWithValues (const StateValues& values);

// The shortest decimal text that reads back as the same float, so values can be compared as text.
juce::String formatValue (float value);
