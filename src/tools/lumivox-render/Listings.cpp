/*
 * Builds the plain-text tables that --list-presets and --list-parameters print. Each lister
 * collects rows of cells with a header row first. table then measures the widest cell in each
 * column over all rows and pads every cell but the last in each row to that width plus two spaces.
 */
#include "Listings.h"
#include "ParameterValues.h"
#include "presets/FactoryPresets.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"

namespace
{
const char* const categoryNames[] = { "BASS", "PAD", "LEAD", "PLUCK", "FX" };

// An index outside the five names prints as its number.
juce::String categoryName (int category)
{
    return category >= 0 && category < (int) std::size (categoryNames) ? juce::String (categoryNames[category])
                                                                       : juce::String (category);
}

juce::String row (const juce::StringArray& cells, const std::vector<int>& widths)
{
    juce::String line;
    for (int i = 0; i < cells.size(); ++i)
        line << (i + 1 < cells.size() ? cells[i].paddedRight (' ', widths[(size_t) i] + 2) : cells[i]);
    // trimEnd removes padding left at the end of a line, for instance when the last cells are
    // empty.
    return line.trimEnd() + "\n";
}

juce::String table (const std::vector<juce::StringArray>& rows)
{
    std::vector<int> widths;
    for (const auto& cells : rows)
        for (int i = 0; i < cells.size(); ++i)
        {
            // Rows may have different numbers of cells, so the list of column widths grows as
            // longer rows are met.
            if (widths.size() <= (size_t) i)
                widths.push_back (0);
            widths[(size_t) i] = juce::jmax (widths[(size_t) i], cells[i].length());
        }

    juce::String text;
    for (const auto& cells : rows)
        text << row (cells, widths);
    return text;
}
} // namespace

juce::String listFactoryPresets()
{
    std::vector<juce::StringArray> rows { { "index", "category", "name" } };
    const auto& bank = getFactoryPresets();

    for (size_t i = 0; i < bank.size(); ++i)
        rows.push_back ({ juce::String ((int) i), categoryName (bank[i].category), bank[i].name });

    return table (rows);
}

juce::String listParameters (LumivoxAudioProcessor& processor)
{
    std::vector<juce::StringArray> rows { { "identifier", "name", "range", "default", "unit", "value" } };

    for (auto* id : ParamIDs::all)
    {
        // An identifier with no parameter in the tree is skipped rather than listed.
        auto* parameter = processor.valueTreeState.getParameter (id);
        if (parameter == nullptr)
            continue;

        const float defaultValue = parameter->convertFrom0to1 (parameter->getDefaultValue());
        // This is the current raw value in the parameter's own units, so it reflects whatever
        // patch was set up before the call.
        const float value = processor.valueTreeState.getRawParameterValue (id)->load();
        const auto unit = parameter->getLabel();

        rows.push_back ({ id, parameter->getName (64), describeRange (*parameter), describeValue (*parameter, defaultValue),
                          unit.isEmpty() ? juce::String ("-") : unit, describeValue (*parameter, value) });
    }
    return table (rows);
}
