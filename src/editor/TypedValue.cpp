#include "editor/TypedValue.h"

#include <charconv>
#include <string>

namespace
{
// Longer text is no value anyone types; refusing it keeps every number well inside a double.
constexpr int maxTypedLength = 64;

// A unit the user may type after the number on a control of some unit, and what it multiplies
// the number by. Compared without regard to case.
struct UnitForm
{
    const char* unit;
    const char* typed;
    double factor;
};

constexpr UnitForm unitForms[] = {
    { "Hz", "Hz", 1.0 }, { "Hz", "kHz", 1000.0 }, { "Hz", "k", 1000.0 },
    { "s", "s", 1.0 },   { "s", "ms", 0.001 },
    { "%", "%", 1.0 },
    { "dB", "dB", 1.0 },
    { "v", "v", 1.0 },
};

bool isDigit (juce::juce_wchar c) { return c >= '0' && c <= '9'; }

// The number at the start of `text`: an optional sign, digits with at most one decimal mark
// ('.' or ','), at least one digit. Moves `pos` past it.
std::optional<double> readNumber (const juce::String& text, int& pos)
{
    const int length = text.length();
    bool negative = false;

    if (pos < length && (text[pos] == '-' || text[pos] == '+' || text[pos] == 0x2212)) // U+2212 minus sign
    {
        negative = text[pos] != '+';
        ++pos;
    }

    std::string digits;
    bool seenMark = false;
    int digitCount = 0;

    for (; pos < length; ++pos)
    {
        const auto c = text[pos];
        if (isDigit (c))
        {
            digits += (char) c;
            ++digitCount;
        }
        else if ((c == '.' || c == ',') && ! seenMark)
        {
            digits += '.';
            seenMark = true;
        }
        else
        {
            break;
        }
    }

    if (digitCount == 0)
        return std::nullopt;

    double value = 0.0;
    const auto result = std::from_chars (digits.data(), digits.data() + digits.size(), value,
                                         std::chars_format::fixed);
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size())
        return std::nullopt;

    return negative ? -value : value;
}
} // namespace

std::optional<double> parseTypedValue (const juce::String& text, const juce::String& unit)
{
    if (text.length() > maxTypedLength)
        return std::nullopt;

    const auto trimmed = text.trim();
    int pos = 0;
    const auto number = readNumber (trimmed, pos);
    if (! number)
        return std::nullopt;

    const auto rest = trimmed.substring (pos).trimStart();
    if (rest.isEmpty())
        return number;

    for (const auto& form : unitForms)
        if (unit == form.unit && rest.equalsIgnoreCase (form.typed))
            return *number * form.factor;

    return std::nullopt;
}

void readTypedValuesInOwnUnit (juce::Slider& slider)
{
    slider.valueFromTextFunction = [&slider] (const juce::String& text)
    {
        // The slider keeps its value when the text is not one; it then shows its value again.
        return parseTypedValue (text, slider.getTextValueSuffix().trim()).value_or (slider.getValue());
    };
}
