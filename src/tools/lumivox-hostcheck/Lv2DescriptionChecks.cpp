/*
 * Checks, for LV2 bundles only, that the description lilv reads matches the reference synth. It
 * covers plug-in name, author, the author's address (empty or a mailto: URI), instrument type and
 * named presets. Each reference parameter needs one writable, readable patch property with the
 * right label, atom type, range, default, unit and menu. A property is looked up by the plug-in
 * URI joined to the parameter id with a colon. propertyMismatch returns the first difference as
 * text, or an empty string when all agree.
 */
#include "HostSide.h"
#include "Lv2Description.h"

#include <cmath>

namespace
{
constexpr auto atomNs = "http://lv2plug.in/ns/ext/atom#";
constexpr auto unitsNs = "http://lv2plug.in/ns/extensions/units#";

// The LV2 units that stand for the parameters' unit labels.
juce::String unitFor (const juce::String& label)
{
    // Any label outside these four maps to an empty string, so such a parameter's property must
    // carry no units:unit at all.
    if (label == "%")  return juce::String (unitsNs) + "pc";
    if (label == "Hz") return juce::String (unitsNs) + "hz";
    if (label == "s")  return juce::String (unitsNs) + "s";
    if (label == "dB") return juce::String (unitsNs) + "db";
    return {};
}

bool same (std::optional<float> value, float expected)
{
    // Relative tolerance of one part in a million, with a floor of 1 for small values: expected
    // 20000 allows 0.02, expected 0.5 allows 0.000001. A missing value never matches.
    return value.has_value() && std::abs (*value - expected) <= 1.0e-6f * juce::jmax (1.0f, std::abs (expected));
}

juce::String text (std::optional<float> value)
{
    return value.has_value() ? juce::String (*value) : juce::String ("none");
}

// A host's menu for a choice: one entry per choice, labelled with its name and valued with
// its index, which is what the plug-in reads.
juce::String menuMismatch (const ReferenceSynth::Parameter& expected, const Lv2Description::Property& property)
{
    // Counts are compared first. Entries are then found by label rather than position, so their
    // order in the description does not matter, but each must send its choice's index: the third
    // choice must send 2.
    if ((int) property.scalePoints.size() != expected.choices.size())
        return juce::String ((int) property.scalePoints.size()) + " menu entries, expected " + juce::String (expected.choices.size());

    for (int i = 0; i < expected.choices.size(); ++i)
    {
        const auto entry = std::find_if (property.scalePoints.begin(), property.scalePoints.end(),
                                         [&] (const auto& point) { return point.label == expected.choices[i]; });

        if (entry == property.scalePoints.end())
            return "no menu entry \"" + expected.choices[i] + "\"";

        if (! same (entry->value, (float) i))
            return "the menu entry \"" + entry->label + "\" sends " + text (entry->value) + ", but \""
                   + expected.choices[i] + "\" is choice " + juce::String (i);
    }

    return {};
}

juce::String propertyMismatch (const ReferenceSynth::Parameter& expected, const Lv2Description::Property& property)
{
    // Checks run in a fixed order and only the first difference is returned, so a wrong label
    // hides any later type, range or unit difference.
    if (property.label != expected.name)
        return "labelled \"" + property.label + "\"";

    if (! property.readable)
        return "not readable (patch:readable)";

    // Whole-number parameters must be typed atom:Int, all others atom:Float.
    const auto range = juce::String (atomNs) + (expected.wholeNumbers ? "Int" : "Float");

    if (property.range != range)
        return "values of type <" + property.range + ">, expected <" + range + ">";

    if (! same (property.minimum, expected.minimum) || ! same (property.maximum, expected.maximum)
        || ! same (property.defaultValue, expected.defaultValue))
        return "range " + text (property.minimum) + " to " + text (property.maximum) + ", default "
               + text (property.defaultValue) + "; expected " + juce::String (expected.minimum) + " to "
               + juce::String (expected.maximum) + ", default " + juce::String (expected.defaultValue);

    if (property.unit != unitFor (expected.label))
        return "unit <" + property.unit + ">, expected <" + unitFor (expected.label) + "> for \"" + expected.label + "\"";

    // For a choice parameter the menu check is the last step; a parameter that is not a choice
    // must have no scale points.
    if (! expected.choices.isEmpty())
        return menuMismatch (expected, property);

    if (! property.scalePoints.empty())
        return "menu entries on a parameter that is not a choice";

    return {};
}
} // namespace

void checkLv2Description (CheckContext& context)
{
    if (context.plugin.getFormat() != HostedPlugin::Format::lv2)
        return;

    auto& log = context.log;
    log.section ("LV2 description (read with lilv, as hosts read it)");

    const auto description = readLv2Description (context.plugin.getBundle());

    // Every later check here reads this description, so an unreadable one ends the group.
    if (! log.expect (description.error.isEmpty(), "the bundle's description can be read", description.error))
        return;

    log.expect (description.name == "Lumivox", "doap:name \"Lumivox\"", "\"" + description.name + "\"");
    log.expect (description.author == "Orvane", "maintainer \"Orvane\"", "\"" + description.author + "\"");
    log.expect (description.authorEmail.isEmpty() || description.authorEmail.startsWith ("mailto:"),
                "no made-up e-mail address for the maintainer", description.authorEmail);
    log.expect (description.types.contains ("http://lv2plug.in/ns/lv2core#InstrumentPlugin"), "an lv2:InstrumentPlugin");
    log.expect (! description.presetLabels.contains (""), "no preset without a name",
                juce::String (description.presetLabels.size()) + " presets: \"" + description.presetLabels.joinIntoString ("\", \"") + "\"");

    const auto& expected = context.reference.getParameters();
    // Counted separately because the loop below only looks up the expected ids and would not
    // notice extra properties.
    log.expect (description.writableProperties.size() == expected.size(),
                juce::String (expected.size()) + " writable parameters",
                juce::String (description.writableProperties.size()) + " described");

    for (const auto& e : expected)
    {
        const auto uri = description.uri + ":" + e.id;
        const auto property = std::find_if (description.writableProperties.begin(), description.writableProperties.end(),
                                            [&] (const auto& p) { return p.uri == uri; });
        const auto what = "<" + uri + ">: label, type, range, default, unit"
                          + (e.choices.isEmpty() ? juce::String() : ", menu");

        // The property is compared only when found, so a missing one is reported once, as "not
        // described".
        if (log.expect (property != description.writableProperties.end(), what, "not described"))
        {
            const auto mismatch = propertyMismatch (e, *property);
            log.expect (mismatch.isEmpty(), what, mismatch);
        }
    }
}
