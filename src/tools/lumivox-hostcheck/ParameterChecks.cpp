/*
 * Compares each parameter of a prepared instance, as the host wraps it, with the reference synth's
 * parameter at the same position. The number of automatable parameters, leaving out the host's
 * bypass, must equal the reference's. Each parameter's name is checked first. Then comes either
 * the VST3 view (label, steps, default, texts at probe values) or the LV2 view (range, default and
 * whole-number steps read back through texts), and the first difference is logged.
 */
#include "HostSide.h"

#include <cmath>

namespace
{
// The host's values at which each parameter's text is compared: both ends, the default, every
// choice, and a few in between.
std::vector<float> probeValues (const ReferenceSynth::Parameter& parameter)
{
    // Example: a choice with three entries adds 0, 0.5 and 1, so every choice's normalised
    // position is probed; repeats of the fixed values only repeat a comparison.
    std::vector<float> values { 0.0f, 1.0f, parameter.parameter->getDefaultValue(), 0.25f, 0.5f, 0.75f };

    for (int i = 0; i < parameter.choices.size(); ++i)
        values.push_back ((float) i / (float) (parameter.choices.size() - 1));

    return values;
}

// What a VST3 host shows is the plug-in's own: name, unit label, number of steps and the
// text of any value.
juce::String vst3Mismatch (const ReferenceSynth::Parameter& expected, juce::AudioProcessorParameter& hosted)
{
    const auto& p = *expected.parameter;

    if (hosted.getLabel() != expected.label)
        return "label \"" + hosted.getLabel() + "\", expected \"" + expected.label + "\"";

    // Step counts are compared only when the parameter is discrete; a continuous one passes
    // whatever count it reports.
    if (hosted.isDiscrete() != p.isDiscrete() || (p.isDiscrete() && hosted.getNumSteps() != p.getNumSteps()))
        return "steps " + juce::String (hosted.getNumSteps()) + ", expected " + juce::String (p.getNumSteps());

    if (std::abs (hosted.getDefaultValue() - p.getDefaultValue()) > 1.0e-6f)
        return "default at " + juce::String (hosted.getDefaultValue()) + ", expected " + juce::String (p.getDefaultValue());

    // Texts must equal the reference parameter's own texts exactly at every probe value, so
    // formatting and rounding must agree too.
    for (const auto v : probeValues (expected))
        if (hosted.getText (v, 1024) != p.getText (v, 1024))
            return "text at " + juce::String (v) + " \"" + hosted.getText (v, 1024) + "\", expected \""
                   + p.getText (v, 1024) + "\"";

    return {};
}

// An LV2 host knows a parameter's range and default in its units, and whether it takes whole
// numbers; the texts of values come from the description (units and menu entries, checked
// with the bundle's files).
juce::String lv2Mismatch (const ReferenceSynth::Parameter& expected, juce::AudioProcessorParameter& hosted)
{
    // The host's text for a normalised value is read back as a number in the parameter's own
    // units, so 0 and 1 give the range ends.
    const auto numberAt = [&] (float v) { return hosted.getText (v, 1024).getFloatValue(); };
    const auto near = [] (float a, float b) { return std::abs (a - b) <= 1.0e-5f * juce::jmax (1.0f, std::abs (b)); };

    if (! near (numberAt (0.0f), expected.minimum) || ! near (numberAt (1.0f), expected.maximum))
        return "range " + hosted.getText (0.0f, 1024) + " to " + hosted.getText (1.0f, 1024) + ", expected "
               + juce::String (expected.minimum) + " to " + juce::String (expected.maximum);

    if (! near (numberAt (hosted.getDefaultValue()), expected.defaultValue))
        return "default " + hosted.getText (hosted.getDefaultValue(), 1024) + ", expected " + juce::String (expected.defaultValue);

    // Example: whole numbers from 0 to 127 give 128 steps; lround absorbs small float error in the
    // bounds.
    const auto wholeSteps = (int) std::lround (expected.maximum - expected.minimum) + 1;

    if (expected.wholeNumbers != hosted.isDiscrete() || (expected.wholeNumbers && hosted.getNumSteps() != wholeSteps))
        return expected.wholeNumbers ? "not whole numbers (" + juce::String (hosted.getNumSteps()) + " steps)"
                                     : "whole numbers only";

    return {};
}
} // namespace

void checkParameters (CheckContext& context)
{
    auto& log = context.log;
    log.section (context.plugin.getFormatName() + " parameters");

    auto instance = createPreparedInstance (context, 48000.0, 512);

    if (instance == nullptr)
        return;

    const auto hosted = findSynthParameters (context, *instance);
    const auto& expected = context.reference.getParameters();
    int automatable = 0;

    // A bypass parameter added by the host is not one of the synth's, so it is left out of the
    // count.
    for (auto* p : instance->getParameters())
        if (p->isAutomatable() && p != instance->getBypassParameter())
            ++automatable;

    log.expect (automatable == (int) expected.size(),
                juce::String (expected.size()) + " automatable parameters besides the host's bypass",
                juce::String (automatable) + " found");

    for (size_t i = 0; i < expected.size(); ++i)
    {
        const auto& e = expected[i];
        const auto what = "parameter " + juce::String (e.index) + " " + e.id.quoted() + " (" + e.name + ")";

        if (! log.expect (hosted[i] != nullptr, what, "the host has no such parameter"))
            continue;

        // Only a parameter whose name matches goes on to its format's checks, so a wrong name is
        // the one difference reported.
        auto mismatch = hosted[i]->getName (1024) != e.name ? "named \"" + hosted[i]->getName (1024) + "\"" : juce::String();

        if (mismatch.isEmpty())
            mismatch = context.plugin.getFormat() == HostedPlugin::Format::vst3 ? vst3Mismatch (e, *hosted[i])
                                                                                : lv2Mismatch (e, *hosted[i]);
        log.expect (mismatch.isEmpty(), what + ": name, range, default and texts", mismatch);
    }

    destroyInstance (instance);
}
