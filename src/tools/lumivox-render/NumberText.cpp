/*
 * Strict reading of numbers typed as text, and short writing of numbers for messages. Both parsers
 * trim the text, refuse empty text, and accept only when the C library parser used every remaining
 * character.
 */
#include "NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

std::optional<double> parseNumber (const juce::String& text)
{
    const auto trimmed = text.trim().toStdString();
    if (trimmed.empty())
        return std::nullopt;

    char* end = nullptr;
    errno = 0;
    const double value = std::strtod (trimmed.c_str(), &end);

    // strtod reads "inf" and "nan", so isfinite is what refuses them; ERANGE refuses text such as
    // "1e999" that overflows a double.
    if (end != trimmed.c_str() + trimmed.size() || errno == ERANGE || ! std::isfinite (value))
        return std::nullopt;
    return value;
}

std::optional<juce::int64> parseInteger (const juce::String& text)
{
    const auto trimmed = text.trim().toStdString();
    if (trimmed.empty())
        return std::nullopt;

    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll (trimmed.c_str(), &end, 10);

    if (end != trimmed.c_str() + trimmed.size() || errno == ERANGE)
        return std::nullopt;
    return (juce::int64) value;
}

juce::String formatNumber (double value, int maxDecimals)
{
    // Fixed decimals come first, then trailing zeros and a bare point are trimmed: 20000 with 4
    // decimals gives "20000.0000", then "20000"; -0.00001 gives "-0.0000", trimmed to "-0", which
    // is returned as "0".
    auto text = juce::String (value, maxDecimals);

    if (text.containsChar ('.'))
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");

    return text == "-0" ? juce::String ("0") : text;
}
