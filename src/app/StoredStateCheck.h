#pragma once

#include <string_view>

// The settings file keeps the synthesizer's last state as the framework's base-64 text of a
// memory block: "<byte count>.<characters>". The framework's decoder sizes its buffer from the
// count before it looks at the characters, so a hand-edited or damaged count can ask for
// gigabytes, or for a negative size that ends the program. This says whether the text can be
// decoded without that risk: the count is a plain non-negative decimal integer, the characters
// all belong to the framework's base-64 alphabet, and they carry at least as many bytes as the
// count claims.
//
// The text is looked at as bytes, so that anything at all (broken UTF-8 included) can be
// checked before any framework string function sees it.
bool storedStateDecodesSafely (std::string_view base64Text);
