#pragma once

#include <juce_core/juce_core.h>

// The settings file keeps the synthesizer's last state as the framework's base-64 text of a
// memory block: "<byte count>.<characters>". The framework's decoder sizes its buffer from the
// count before it looks at the characters, so a hand-edited or damaged count can ask for
// gigabytes, or for a negative size that ends the program. This says whether the text can be
// decoded without that risk: the count is a plain non-negative decimal integer, the characters
// all belong to the framework's base-64 alphabet, and they carry at least as many bytes as the
// count claims.
bool storedStateDecodesSafely (const juce::String& base64Text);
