/*
 * Converts a parameter value between a float and the text in a state block. parseStateValue checks
 * the text's shape with splitDecimal, reads it with from_chars, and uses the split parts only to
 * tell an underflow from an overflow. formatStateValue picks scientific or fixed notation and a
 * number of places by magnitude, prints with to_chars, and trims the result with
 * reduceLengthOfFloatString.
 */
#include "processor/StateValueText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace
{
bool isDigit (char c) { return c >= '0' && c <= '9'; }
bool isSpace (char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trimmed (std::string_view text)
{
    while (! text.empty() && isSpace (text.front()))
        text.remove_prefix (1);
    while (! text.empty() && isSpace (text.back()))
        text.remove_suffix (1);
    return text;
}

// The parts of plain decimal text; false if the text is anything else.
struct DecimalParts
{
    std::string_view integerDigits, fractionDigits;
    bool exponentNegative = false;
    long long exponent = 0; // saturated: only its sign and rough size matter
};

// Walks the text once: an optional sign, integer digits, an optional point with fraction digits,
// and an optional exponent with its own sign. At least one digit is needed before the exponent,
// and any character left over makes it fail. "." and "1e" fail, while ".5" and "5." pass.
bool splitDecimal (std::string_view text, DecimalParts& parts)
{
    std::size_t pos = 0;
    const auto digitsFrom = [&] (std::size_t start)
    {
        while (pos < text.size() && isDigit (text[pos]))
            ++pos;
        return text.substr (start, pos - start);
    };

    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        ++pos;

    parts.integerDigits = digitsFrom (pos);

    if (pos < text.size() && text[pos] == '.')
    {
        ++pos;
        parts.fractionDigits = digitsFrom (pos);
    }

    if (parts.integerDigits.empty() && parts.fractionDigits.empty())
        return false;

    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E'))
    {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
            parts.exponentNegative = text[pos++] == '-';

        const auto exponentDigits = digitsFrom (pos);
        if (exponentDigits.empty())
            return false;

        for (const char c : exponentDigits)
            parts.exponent = std::min (parts.exponent * 10 + (c - '0'), 1'000'000'000LL);
    }

    return pos == text.size();
}

// For a number too large or too small for a double: true if it is too small.
bool isBelowDoubleRange (const DecimalParts& parts)
{
    // The magnitude is the decimal exponent of the first significant digit. "123e400" gives 2 +
    // 400, which is above zero, so the number is too large. "0.00012e-400" gives -4 - 400, which
    // is below zero, so it is too small.
    long long magnitude = 0;
    const auto firstNonZero = parts.integerDigits.find_first_not_of ('0');

    if (firstNonZero != std::string_view::npos)
        magnitude = (long long) (parts.integerDigits.size() - firstNonZero) - 1;
    else
        magnitude = -(long long) parts.fractionDigits.find_first_not_of ('0') - 1;

    return magnitude + (parts.exponentNegative ? -parts.exponent : parts.exponent) < 0;
}

// The framework's trimming of a printed double ("2.500000" to "2.5", "1.0e-07" to "1.0e-7"),
// step for step, so that the text comes out byte for byte as before.
std::string reduceLengthOfFloatString (const std::string& input)
{
    const std::size_t start = 0, end = input.size();
    auto trimStart = end, trimEnd = end, exponentTrimStart = end, exponentTrimEnd = end;
    char currentChar = '\0';

    // Scans from the right. A run of trailing zeros before the point moves trimStart left, and an
    // exponent marker records the '+' and leading zeros to drop. The point ends the scan, keeping
    // one zero after it. For "1.000000000000000e-07" this yields "1.0" + "e-" + "7".
    for (auto c = end - 1; end > 0 && c > start; --c)
    {
        currentChar = input[c];

        if (currentChar == '0' && c + 1 == trimStart)
        {
            --trimStart;
        }
        else if (currentChar == '.')
        {
            if (trimStart == c + 1 && trimStart != end && input[trimStart] == '0')
                ++trimStart;

            break;
        }
        else if (currentChar == 'e' || currentChar == 'E')
        {
            auto cNext = c + 1;

            if (cNext != end)
            {
                if (input[cNext] == '-')
                    ++cNext;

                exponentTrimStart = cNext;

                if (cNext != end && input[cNext] == '+')
                    ++cNext;

                exponentTrimEnd = cNext;
            }

            while (cNext != end && input[cNext++] == '0')
                exponentTrimEnd = cNext;

            if (exponentTrimEnd == end)
                exponentTrimStart = c;

            trimStart = c;
            trimEnd = trimStart;
        }
    }

    const auto part = [&] (std::size_t from, std::size_t to) { return input.substr (from, to - from); };

    // A new string is built only when the point was reached with zeros to drop, or when the
    // exponent has a '+' or zeros to drop; otherwise the input comes back unchanged.
    if ((trimStart != trimEnd && currentChar == '.') || exponentTrimStart != exponentTrimEnd)
    {
        if (trimStart == trimEnd)
            return part (start, exponentTrimStart) + part (exponentTrimEnd, end);

        if (exponentTrimStart == exponentTrimEnd)
            return part (start, trimStart) + part (trimEnd, end);

        if (trimEnd == exponentTrimStart)
            return part (start, trimStart) + part (exponentTrimEnd, end);

        return part (start, trimStart) + part (trimEnd, exponentTrimStart) + part (exponentTrimEnd, end);
    }

    return input;
}

std::string printed (double value, std::chars_format format, int places)
{
    char text[400];
    const auto result = std::to_chars (text, text + sizeof (text), value, format, places);
    return std::string (text, result.ptr);
}
} // namespace

std::optional<float> parseStateValue (std::string_view text)
{
    text = trimmed (text);

    DecimalParts parts;
    if (! splitDecimal (text, parts))
        return std::nullopt;

    // The reader below takes no '+'.
    if (text.front() == '+')
        text.remove_prefix (1);

    double value = 0.0;
    const auto result = std::from_chars (text.data(), text.data() + text.size(), value);

    if (result.ptr != text.data() + text.size())
        return std::nullopt;

    // Out of range covers both overflow and underflow. The decimal parts decide which, and only an
    // underflow gives a zero with the text's sign.
    if (result.ec == std::errc::result_out_of_range)
    {
        if (! isBelowDoubleRange (parts))
            return std::nullopt;

        return text.front() == '-' ? -0.0f : 0.0f;
    }

    if (result.ec != std::errc())
        return std::nullopt;

    // A double beyond the float range becomes infinite in this conversion and is refused below, so
    // such a value counts as missing.
    const auto single = (float) value;

    if (! std::isfinite (single))
        return std::nullopt;

    return single;
}

std::string formatStateValue (double value)
{
    if (! std::isfinite (value))
    {
        char text[16];
        const auto result = std::to_chars (text, text + sizeof (text), value);
        return std::string (text, result.ptr);
    }

    const auto magnitude = std::abs (value);

    // This test comes first, so the int conversion below only sees magnitudes under a million.
    if (magnitude >= 1.0e6 || magnitude <= 1.0e-5)
        return reduceLengthOfFloatString (printed (value, std::chars_format::scientific, 15));

    // Whole numbers keep one place: 85 gives "85.0".
    if ((double) (int) value == value)
        return printed (value, std::chars_format::fixed, 1);

    // One place fewer for each decade up, from 20 below 1e-4 to 10 from 1e5 on. For example, 2.5
    // is printed with 15 places as "2.500000000000000" and trimmed to "2.5".
    const int places = [magnitude]
    {
        if (magnitude < 1.0)
        {
            if (magnitude >= 1.0e-3)
            {
                if (magnitude >= 1.0e-1) return 16;
                if (magnitude >= 1.0e-2) return 17;
                return 18;
            }

            if (magnitude >= 1.0e-4) return 19;
            return 20;
        }

        if (magnitude < 1.0e3)
        {
            if (magnitude < 1.0e1) return 15;
            if (magnitude < 1.0e2) return 14;
            return 13;
        }

        if (magnitude < 1.0e4) return 12;
        if (magnitude < 1.0e5) return 11;
        return 10;
    }();

    return reduceLengthOfFloatString (printed (value, std::chars_format::fixed, places));
}
