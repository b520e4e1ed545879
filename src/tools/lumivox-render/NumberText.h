#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Strict reading of numbers typed on the command line: the whole text must be the number
// (surrounding spaces allowed), and infinities and NaN are refused.
std::optional<double> parseNumber (const juce::String& text);
std::optional<juce::int64> parseInteger (const juce::String& text);

// A value as short as it can be written without losing what the user would care about:
// 0.0005, 20000, -6.5.
juce::String formatNumber (double value, int maxDecimals = 4);
