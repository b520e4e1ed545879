/*
 * Checks the compiled factory preset bank against a copy of it kept as text. parseRow splits each
 * row and maps its category name to an index in categoryNames. rawValueOf turns each cell into the
 * parameter's raw value; for a choice parameter, that is the cell's index in the parameter's own
 * choice list. The tests cover category lookups, the bank's contents and order, applying a preset
 * over opposite values, indices outside the bank, and applying a preset twice.
 */
#include "presets/FactoryPresets.h"
#include "processor/ParameterIds.h"
#include "support/ProcessorTestUtils.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
// The bank as the sound designers wrote it down, row by row: name, category, then the 25
// values in parameter order, choices by their names. Kept as text on purpose: it is a second,
// independent copy of the bank against which the compiled one is checked.
const char* const expectedRows[] = {
    "Lumivox Bass|BASS|9|20|40|10|100|30|5|-25|Classic|0|60|Lowpass|5000|80|10|20|0.001|0.08|70|0.15|1|0|Sine|Pitch|-6",
    "Sub Warrior|BASS|7|10|60|0|90|15|3|-35|Classic|0|90|Lowpass|2500|90|5|0|0.001|0.05|80|0.1|1|0|Sine|Pitch|-4",
    "Reese Growler|BASS|14|45|30|70|100|50|30|-10|Swarm|10|30|Lowpass|1200|50|35|15|0.01|0.3|75|0.4|0.4|25|Triangle|Filter|-8",
    "Wobble Root|BASS|10|25|50|40|100|25|10|-15|Classic|20|50|Lowpass|900|30|55|40|0.005|0.2|80|0.2|3.5|60|Square|Filter|-7",
    "Tight Techno Bass|BASS|8|12|55|0|100|10|2|-20|Classic|0|40|Lowpass|3500|70|15|10|0.001|0.05|60|0.08|1|0|Sine|Pitch|-5",
    "Analog Fat Bass|BASS|11|28|45|50|100|35|20|-15|Massive|5|45|Lowpass|4000|65|20|15|0.003|0.15|75|0.25|2|5|Sine|Pitch|-6",
    "Detuned Monster|BASS|18|65|35|60|100|45|25|-10|Massive|15|35|Lowpass|2200|55|30|20|0.005|0.2|80|0.3|1.5|10|Sine|Pitch|-8",
    "Deep Foundation|BASS|7|8|60|0|85|10|3|-30|Classic|0|100|Lowpass|1800|90|5|0|0.002|0.1|90|0.3|0.5|0|Sine|Pitch|-5",
    "Wide Pad|PAD|20|55|70|90|90|100|35|0|Swarm|0|10|Lowpass|3000|40|10|0|1.2|0.8|80|2.5|0.3|40|Triangle|Filter|-10",
    "Warm Analog Pad|PAD|14|35|50|70|90|80|20|-10|Classic|0|20|Lowpass|2500|50|15|10|0.8|0.6|85|2|0.4|20|Sine|Filter|-9",
    "Shimmer Cloud|PAD|24|70|80|100|85|100|45|25|Swarm|30|0|Lowpass|6000|30|20|0|1.5|1|75|3.5|0.6|55|Sine|Pan|-11",
    "Glacier Drift|PAD|20|60|65|95|90|90|50|10|Swarm|0|5|Lowpass|2000|35|15|5|2|1.2|85|4|0.2|45|Triangle|Filter|-11",
    "Evolving Swarm|PAD|24|75|55|100|95|95|60|5|Swarm|10|10|Lowpass|3500|45|25|15|1|0.9|80|3|0.35|65|Sample & Hold|Filter|-10",
    "Velvet Strings|PAD|16|40|50|60|90|75|15|15|Classic|0|10|Lowpass|4500|55|10|5|0.6|0.5|88|1.8|3|8|Sine|Pitch|-9",
    "Ambient Horizon|PAD|18|50|60|85|88|100|40|-5|Massive|0|15|Lowpass|1800|25|10|0|2.5|1.5|90|5|0.15|30|Sine|Filter|-12",
    "Dreamscape|PAD|22|65|70|100|92|100|55|20|Swarm|20|0|Lowpass|5000|30|15|10|1.8|1|82|4.5|0.25|50|Triangle|Pan|-11",
    "Trance Lead|LEAD|10|35|60|30|100|80|10|20|Classic|15|0|Highpass|200|70|15|0|0.003|0.15|90|0.3|5|10|Sine|Pitch|-8",
    "Anthem Lead|LEAD|16|45|55|40|100|90|15|25|Massive|10|5|Highpass|300|75|20|5|0.005|0.2|88|0.4|4|15|Sine|Pitch|-8",
    "Screech Lead|LEAD|20|70|30|60|100|85|25|40|Massive|45|0|Bandpass|2500|60|60|30|0.002|0.1|95|0.15|7|20|Square|Filter|-9",
    "Vintage Poly Lead|LEAD|8|20|50|50|95|60|20|5|Classic|0|0|Lowpass|4000|50|15|10|0.02|0.25|80|0.5|5.5|12|Sine|Pitch|-8",
    "Festival Lead|LEAD|24|60|45|50|100|100|20|30|Massive|20|10|Highpass|400|65|25|10|0.003|0.18|92|0.35|6|18|Sine|Pitch|-9",
    "Supersaw Stab Lead|LEAD|14|40|50|30|100|70|10|15|Classic|5|0|Highpass|250|70|10|25|0.001|0.1|60|0.15|1|0|Sine|Pitch|-8",
    "Euphoric Lead|LEAD|18|50|60|45|100|95|18|25|Swarm|15|5|Highpass|350|60|20|5|0.004|0.2|88|0.45|4.5|20|Sine|Pitch|-9",
    "Cutting Edge Lead|LEAD|20|55|25|55|100|80|15|35|Massive|50|0|Bandpass|3000|55|45|20|0.002|0.12|90|0.25|6.5|15|Square|Filter|-9",
    "Crystal Pluck|PLUCK|10|20|55|40|95|70|10|25|Classic|10|0|Lowpass|3500|60|25|45|0.001|0.15|10|0.2|1|0|Sine|Pitch|-8",
    "Trance Pluck|PLUCK|12|30|50|35|100|75|12|20|Classic|5|0|Lowpass|3000|65|20|40|0.001|0.12|5|0.18|1|0|Sine|Pitch|-7",
    "Analog Pluck|PLUCK|8|15|55|30|90|55|15|10|Classic|0|10|Lowpass|2500|55|15|35|0.002|0.2|15|0.25|1|0|Sine|Pitch|-7",
    "Glass Bell Pluck|PLUCK|16|40|65|50|90|85|18|35|Massive|25|0|Lowpass|6000|50|30|50|0.001|0.3|8|0.4|2|5|Sine|Pitch|-9",
    "Staccato Pluck|PLUCK|9|18|50|20|100|50|8|15|Classic|0|0|Lowpass|3200|60|18|35|0.0008|0.08|0|0.1|1|0|Sine|Pitch|-7",
    "Arp Pluck|PLUCK|11|25|50|35|95|65|10|15|Classic|10|0|Lowpass|2800|60|20|40|0.001|0.1|5|0.15|1|0|Sine|Pitch|-7",
    "Soft Pluck|PLUCK|8|12|45|25|85|45|8|0|Classic|0|5|Lowpass|2200|45|10|25|0.005|0.25|20|0.35|1|0|Sine|Pitch|-7",
    "Metallic Pluck|PLUCK|18|55|30|60|95|80|20|40|Massive|55|0|Bandpass|4000|50|55|45|0.001|0.18|10|0.2|1|0|Sine|Pitch|-9",
    "Hardstyle Screamer|FX|24|80|85|100|100|90|20|35|Massive|40|30|Bandpass|800|50|70|60|0.001|0.1|90|0.05|6|50|Square|Filter|-9",
    "Riser Sweep|FX|20|60|70|100|100|100|40|20|Swarm|20|0|Lowpass|300|10|40|90|3|2|100|1|0.1|0|Sine|Pitch|-6",
    "Impact Hit|FX|24|90|20|100|100|100|10|10|Massive|30|50|Lowpass|8000|20|20|-60|0.0005|0.5|0|0.3|1|0|Sine|Pitch|-5",
    "Noise Wash|FX|24|100|90|100|100|100|80|0|Swarm|60|0|Bandpass|5000|20|50|0|2|1.5|100|3|0.5|70|Sample & Hold|Pan|-11",
    "Alien Drone|FX|16|70|40|90|100|90|70|-10|Swarm|35|20|Bandpass|600|15|65|30|3.5|2|100|4|0.2|80|Sample & Hold|Pitch|-10",
    "Siren FX|FX|12|50|50|60|100|80|15|20|Classic|30|0|Bandpass|1500|30|75|0|0.5|0.5|100|1|3|90|Triangle|Pitch|-8",
    "Chaos Swarm|FX|24|95|15|100|100|100|95|5|Swarm|50|10|Bandpass|2000|25|60|40|1|1|100|2|1.5|85|Sample & Hold|Pan|-10",
    "Filter Sweep FX|FX|18|45|50|70|100|85|25|10|Massive|20|0|Lowpass|200|10|55|0|0.5|0.5|100|1.5|0.15|100|Sine|Filter|-8",
};

// The position in this array is the category number, matching the bank's blocks of eight at
// indices 0, 8, 16, 24 and 32.
const char* const categoryNames[] = { "BASS", "PAD", "LEAD", "PLUCK", "FX" };

struct ExpectedPreset
{
    std::string name;
    // Stays -1 when the row's category name is not in categoryNames, which then fails the category
    // comparison.
    int category = -1;
    juce::StringArray cells; // 25 values as written
};

ExpectedPreset parseRow (const char* row)
{
    // Splits on '|' with no quote characters. Each row gives 27 tokens: the name, the category and
    // 25 cells.
    auto tokens = juce::StringArray::fromTokens (row, "|", "");
    ExpectedPreset e;
    e.name = tokens[0].toStdString();
    for (int c = 0; c < (int) std::size (categoryNames); ++c)
        if (tokens[1] == categoryNames[c])
            e.category = c;
    for (int i = 2; i < tokens.size(); ++i)
        e.cells.add (tokens[i]);
    return e;
}

// A cell in the parameter's own units: a number, or the index of a choice named by the
// parameter itself.
float rawValueOf (juce::RangedAudioParameter& parameter, const juce::String& cell)
{
    // Choice parameters are found by dynamic_cast. An unknown name fails the EXPECT_GE and returns
    // -1.0, so the value comparison that follows fails too.
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter))
    {
        const int index = choice->choices.indexOf (cell);
        EXPECT_GE (index, 0) << "no choice " << cell;
        return (float) index;
    }
    // Other cells parse as plain numbers: "0.001" becomes 0.001f and "-25" becomes -25.
    return cell.getFloatValue();
}

// Raw values in ParamIDs::all order, so two snapshots compare element by element.
std::vector<float> allRawValues (LumivoxAudioProcessor& p)
{
    std::vector<float> values;
    for (auto* id : ParamIDs::all)
        values.push_back (testutils::getRaw (p, id));
    return values;
}
} // namespace

TEST (FactoryPresetBank, CategoriesListTheirEightPresetsAndUnknownCategoriesNone)
{
    const std::vector<int> none;
    // Category k lists indices 8k to 8k+7. Category 5, -1 and INT_MAX list nothing.
    const struct { int category; int first; int count; } cases[] = {
        { 0, 0, 8 }, { 1, 8, 8 }, { 2, 16, 8 }, { 3, 24, 8 }, { 4, 32, 8 }, { 5, 0, 0 }, { -1, 0, 0 }, { INT_MAX, 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.category);
        std::vector<int> expected;
        for (int i = 0; i < c.count; ++i)
            expected.push_back (c.first + i);
        // The comparison is of whole vectors, so both the order and the count of indices must
        // match.
        EXPECT_EQ (getPresetIndicesForCategory (c.category), expected);
    }
}

TEST (FactoryPresetBank, EveryEntryHoldsItsRowWithAllParametersInOrder)
{
    const auto& bank = getFactoryPresets();
    ASSERT_EQ (bank.size(), std::size (expectedRows));
    // Two calls must return the same object, not an equal copy.
    EXPECT_EQ (&bank, &getFactoryPresets()) << "the bank is built once";

    LumivoxAudioProcessor processor;

    for (size_t i = 0; i < bank.size(); ++i)
    {
        const auto expected = parseRow (expectedRows[i]);
        SCOPED_TRACE (expected.name);
        EXPECT_EQ (std::string (bank[i].name), expected.name);
        EXPECT_EQ (bank[i].category, expected.category);
        // ASSERT rather than EXPECT, so the loop below never indexes past the end of values.
        ASSERT_EQ (bank[i].values.size(), (size_t) ParamIDs::count);

        for (int k = 0; k < ParamIDs::count; ++k)
        {
            const auto& [id, value] = bank[i].values[(size_t) k];
            // The ids must follow ParamIDs::all exactly; any other order fails even when the
            // values match.
            EXPECT_STREQ (id, ParamIDs::all[k]);
            // EXPECT_FLOAT_EQ allows 4 ULPs, so a cell such as "0.0008" matches the compiled
            // value.
            EXPECT_FLOAT_EQ (value, rawValueOf (testutils::param (processor, ParamIDs::all[k]), expected.cells[k]))
                << ParamIDs::all[k];
        }
    }
}

TEST (FactoryPresetBank, ApplyingAPresetSetsEveryParameterToItsRow)
{
    LumivoxAudioProcessor processor;

    for (size_t i = 0; i < std::size (expectedRows); ++i)
    {
        const auto expected = parseRow (expectedRows[i]);
        SCOPED_TRACE (expected.name);

        // Push every parameter to the end of its range farthest from the preset's value, so a
        // value that is not written cannot pass by coincidence.
        for (int k = 0; k < ParamIDs::count; ++k)
        {
            auto& parameter = testutils::param (processor, ParamIDs::all[k]);
            // The preset's value in the parameter's 0 to 1 range. A preset at 0.2 sends the
            // parameter to 1.0 first, and one at 0.7 sends it to 0.0.
            const float target = parameter.convertTo0to1 (rawValueOf (parameter, expected.cells[k]));
            parameter.setValueNotifyingHost (target < 0.5f ? 1.0f : 0.0f);
        }

        // Applying the preset must move every parameter back from the opposite end of its range.
        applyFactoryPreset (processor, (int) i);

        for (int k = 0; k < ParamIDs::count; ++k)
        {
            auto& parameter = testutils::param (processor, ParamIDs::all[k]);
            EXPECT_FLOAT_EQ (testutils::getRaw (processor, ParamIDs::all[k]), rawValueOf (parameter, expected.cells[k]))
                << ParamIDs::all[k];
        }
    }
}

TEST (FactoryPresetBank, IndicesOutsideTheBankChangeNothing)
{
    LumivoxAudioProcessor processor;
    // Two non-default values, so that a reset to defaults would show up as a change.
    testutils::setRaw (processor, ParamIDs::detune, 63.0f);
    testutils::setRaw (processor, ParamIDs::filterType, 1.0f);
    const auto before = allRawValues (processor);

    // 40 is one past the last of the bank's 40 rows. Negative and extreme indices must also be
    // ignored.
    for (int index : { 40, 41, -1, INT_MIN, INT_MAX })
    {
        SCOPED_TRACE (index);
        applyFactoryPreset (processor, index);
        EXPECT_EQ (allRawValues (processor), before);
    }
}

TEST (FactoryPresetBank, ApplyingTwiceLeavesWhatApplyingOnceLeft)
{
    LumivoxAudioProcessor processor;

    for (int i = 0; i < (int) getFactoryPresets().size(); ++i)
    {
        SCOPED_TRACE (i);
        applyFactoryPreset (processor, i);
        const auto once = allRawValues (processor);
        // Applying the same preset again must leave every raw value exactly as the first
        // application did.
        applyFactoryPreset (processor, i);
        EXPECT_EQ (allRawValues (processor), once);
    }
}
