/*
 * Turns one plugin parameter into the Turtle statement an LV2 manifest uses to describe it as a
 * patch property. describeParameterInTurtle reads the parameter's range, default, label and
 * concrete type, and appends one property per line, separated by " ;". It picks whole-number or
 * decimal text once per parameter and uses it for the default, minimum and maximum alike. The
 * anonymous helpers quote labels and map unit labels to LV2 unit names. A unit label with no
 * mapping stops the whole statement and reports the parameter by ID.
 */
#include "ParameterTurtle.h"

#include <charconv>
#include <cmath>

namespace
{
// The parameters' unit labels, by their names in the LV2 units vocabulary.
const char* lv2UnitFor (const juce::String& label)
{
    // Only these four labels have a mapping; any other non-empty label returns nullptr, which the
    // caller turns into an error.
    if (label == "%")  return "units:pc";
    if (label == "Hz") return "units:hz";
    if (label == "s")  return "units:s";
    if (label == "dB") return "units:db";
    return nullptr;
}

std::string turtleString (const juce::String& text)
{
    // Only a double quote and a backslash get a backslash put before them; every other byte of the
    // UTF-8 text is copied unchanged.
    std::string quoted = "\"";

    for (const char c : text.toStdString())
    {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }

    return quoted + "\"";
}

std::string turtleInteger (float value)
{
    // Rounds to the nearest integer, with halves going away from zero, so 2.5f gives "3" and -0.4f
    // gives "0".
    return std::to_string ((long) std::lround (value));
}
} // namespace

std::string turtleDecimal (float value)
{
    char text[64];
    // With a format but no precision, to_chars writes the shortest fixed-notation text that reads
    // back as the same float; 64 characters hold even the largest float written out in full.
    const auto result = std::to_chars (text, text + sizeof (text), value, std::chars_format::fixed);
    std::string decimal (text, result.ptr);

    // Whole values come out without a point, so 25.0f gives "25" and then becomes "25.0", as
    // Turtle needs for a decimal literal.
    if (decimal.find ('.') == std::string::npos)
        decimal += ".0";

    return decimal;
}

std::string describeParameterInTurtle (const juce::RangedAudioParameter& parameter, std::string& error)
{
    const auto& range = parameter.getNormalisableRange();
    // getDefaultValue is normalised to 0..1, so it is mapped back into the parameter's own units,
    // the same units as range.start and range.end.
    const auto defaultValue = parameter.convertFrom0to1 (parameter.getDefaultValue());
    const auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter);
    // Choices and int parameters are typed atom:Int, and all three of their numbers are written as
    // integers.
    const bool wholeNumbers = choice != nullptr || dynamic_cast<const juce::AudioParameterInt*> (&parameter) != nullptr;
    const auto number = [wholeNumbers] (float v) { return wholeNumbers ? turtleInteger (v) : turtleDecimal (v); };

    std::string block = "plug:" + parameter.getParameterID().toStdString() + "\n"
                        "\ta lv2:Parameter ;\n"
                        "\trdfs:label " + turtleString (parameter.getName (1024)) + " ;\n"
                        "\trdfs:range " + (wholeNumbers ? "atom:Int" : "atom:Float") + " ;\n"
                        "\tlv2:default " + number (defaultValue) + " ;\n"
                        "\tlv2:minimum " + number (range.start) + " ;\n"
                        "\tlv2:maximum " + number (range.end);

    // An empty label adds no units:unit line; a non-empty label must map to an LV2 unit, or the
    // function returns an empty string with error set.
    if (const auto label = parameter.getLabel(); label.isNotEmpty())
    {
        const auto* unit = lv2UnitFor (label);

        if (unit == nullptr)
        {
            error = "parameter \"" + parameter.getParameterID().toStdString() + "\" has the unit \""
                    + label.toStdString() + "\", which has no LV2 unit here yet";
            return {};
        }

        block += " ;\n\tunits:unit " + std::string (unit);
    }

    // Entry i gets rdf:value i, so a choice with three entries offers the values 0, 1 and 2, which
    // match its minimum and maximum.
    if (choice != nullptr)
    {
        // A host's menu sends the value of the entry the user picks, and the plug-in reads
        // what it receives in the parameter's own units: for a choice, its index.
        block += " ;\n\tlv2:scalePoint";

        for (int i = 0; i < choice->choices.size(); ++i)
            block += std::string (i == 0 ? " [\n" : " , [\n")
                     + "\t\trdfs:label " + turtleString (choice->choices[i]) + " ;\n"
                     + "\t\trdf:value " + std::to_string (i) + " ;\n"
                     + "\t]";
    }

    // Each property was added with " ;" before it, so the last one needs no separator and the
    // statement ends with " .".
    return block + " .\n";
}
