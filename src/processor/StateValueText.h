#pragma once

#include <optional>
#include <string>
#include <string_view>

// The text of one parameter value in a state block, in both directions.

// Reads plain decimal text (optional sign, digits with an optional point, optional exponent,
// surrounding whitespace allowed) as the float a parameter would hold. Nothing for any other
// text, and for a number beyond the float range, so that such a value counts as missing. A
// number too small for a double reads as zero, and "0e400" is zero: the text is read once,
// and what decides that it is a finite number is also what gives the value.
std::optional<float> parseStateValue (std::string_view text);

// The text a saved state has always held for a value: the framework's form of a double in a
// value tree (shortest of a fixed number of places, trailing zeros trimmed, "85.0" for whole
// numbers, exponent form below 1e-5 and from 1e6 on). Text that is not a finite number for
// anything else ("nan", "inf"), which reads back as a missing value.
std::string formatStateValue (double value);
