/*
 * Turns --set assignments into parameter changes on the processor, and writes parameter values and
 * ranges back as text. An id must be in ParamIDs::all before the processor's value tree is asked
 * for it. Choice parameters take a name or an index; the others take a number in their own units.
 * That number is clamped to the range with a warning, then normalised and sent with
 * setValueNotifyingHost.
 */
#include "ParameterValues.h"
#include "CloseMatches.h"
#include "NumberText.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"

#include <cmath>

namespace
{
juce::StringArray allParameterIds()
{
    juce::StringArray ids;
    for (auto* id : ParamIDs::all)
        ids.add (id);
    return ids;
}

// Names are tried before numbers, in any letter case, so a choice named with digits matches by
// name. Otherwise an integer from 0 to the choice count minus one is taken as the index.
std::optional<float> choiceIndex (const juce::AudioParameterChoice& choice, const juce::String& text)
{
    for (int i = 0; i < choice.choices.size(); ++i)
        if (choice.choices[i].equalsIgnoreCase (text))
            return (float) i;

    if (const auto index = parseInteger (text); index && *index >= 0 && *index < choice.choices.size())
        return (float) *index;

    return std::nullopt;
}
} // namespace

juce::Result applyAssignment (LumivoxAudioProcessor& processor, const juce::String& assignment, juce::StringArray& warnings)
{
    const auto id = assignment.upToFirstOccurrenceOf ("=", false, false).trim();
    const auto valueText = assignment.fromFirstOccurrenceOf ("=", false, false).trim();
    const auto context = "--set " + assignment + ": ";

    // An id outside ParamIDs::all counts as unknown even if the value tree holds it. The failure
    // message suggests close spellings drawn from that same list.
    auto* parameter = allParameterIds().contains (id) ? processor.valueTreeState.getParameter (id) : nullptr;
    if (parameter == nullptr)
    {
        const auto close = findCloseMatches (id, allParameterIds());
        return juce::Result::fail (context + "unknown parameter \"" + id + "\""
                                   + (close.isEmpty() ? juce::String ("; see --list-parameters")
                                                      : "; closest: " + joinQuoted (close)));
    }

    float value = 0.0f;

    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
    {
        const auto index = choiceIndex (*choice, valueText);
        if (! index)
            return juce::Result::fail (context + "\"" + valueText + "\" is not a choice of " + id + " (" + joinQuoted (choice->choices) + ")");
        value = *index;
    }
    else
    {
        const auto number = parseNumber (valueText);
        if (! number)
            return juce::Result::fail (context + "\"" + valueText + "\" is not a number");

        const auto range = parameter->getNormalisableRange();
        value = (float) *number;

        // Out-of-range numbers are clamped, not refused: with a range of 20 to 20000, 25000
        // becomes 20000 and the warning ends "outside 20 to 20000; using 20000".
        if (value < range.start || value > range.end)
        {
            value = juce::jlimit (range.start, range.end, value);
            warnings.add (context + "outside " + describeRange (*parameter) + "; using " + formatNumber (value));
        }
    }

    // The value is in the parameter's own units (for a choice, its index), so it is mapped to 0..1
    // before it is set.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    return juce::Result::ok();
}

juce::String describeValue (const juce::RangedAudioParameter& parameter, float rawValue)
{
    // A choice's raw value is rounded to the nearest index, giving the name form that
    // applyAssignment accepts.
    if (auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter))
        return choice->choices[juce::roundToInt (rawValue)];

    return formatNumber (rawValue);
}

juce::String describeRange (const juce::RangedAudioParameter& parameter)
{
    if (auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter))
        return choice->choices.joinIntoString ("|");

    const auto range = parameter.getNormalisableRange();
    return formatNumber (range.start) + " to " + formatNumber (range.end);
}
