/*
 * Checks the hosted plug-in's identity as a host sees it. Name, maker and instrument category come
 * from the description. A prepared instance then checks the loaded binary, MIDI in and out, a
 * stereo-only output that refuses mono and 5.1, and its tail length against the reference. Each
 * outcome goes to the shared log through expect or skip. The instance is created before these
 * checks and destroyed after them.
 */
#include "HostSide.h"
#include "MessageThread.h"

namespace
{
juce::String describeLayout (const juce::AudioProcessor::BusesLayout& layout)
{
    juce::StringArray in, out;

    for (const auto& set : layout.inputBuses)
        in.add (set.getDescription());
    for (const auto& set : layout.outputBuses)
        out.add (set.getDescription());

    return "inputs [" + in.joinIntoString (", ") + "], outputs [" + out.joinIntoString (", ") + "]";
}

// True only when every input bus is disabled and there is exactly one output bus, set to stereo;
// disabled input buses still count as no input.
bool isStereoOutOnly (const juce::AudioProcessor::BusesLayout& layout)
{
    for (const auto& set : layout.inputBuses)
        if (! set.isDisabled())
            return false;

    return layout.outputBuses.size() == 1 && layout.outputBuses[0] == juce::AudioChannelSet::stereo();
}

// Asks the instance, on the message thread, to take `output` on its first output bus, then expects
// the request refused and the layout still stereo-only. With no output bus nothing is asked,
// accepted stays true, and the check fails with "the host accepted it".
void checkRefusedOutput (CheckContext& context, juce::AudioPluginInstance& instance,
                         const juce::AudioChannelSet& output, const juce::String& name)
{
    auto layout = instance.getBusesLayout();
    bool accepted = true;

    if (! layout.outputBuses.isEmpty())
    {
        layout.outputBuses.getReference (0) = output;
        onMessageThread ([&] { accepted = instance.setBusesLayout (layout); });
    }

    context.log.expect (! accepted && isStereoOutOnly (instance.getBusesLayout()),
                        "a " + name + " output is refused and the output stays stereo",
                        accepted ? "the host accepted it" : "now " + describeLayout (instance.getBusesLayout()));
}
} // namespace

void checkIdentity (CheckContext& context)
{
    auto& log = context.log;
    const auto& description = context.plugin.getDescription();
    log.section (context.plugin.getFormatName() + " identity");

    log.expect (description.name == "Lumivox", "name \"Lumivox\"", "\"" + description.name + "\"");
    log.expect (description.manufacturerName == "Orvane", "maker \"Orvane\"", "\"" + description.manufacturerName + "\"");
    log.expect (description.isInstrument, "an instrument", "category \"" + description.category + "\"");

    auto instance = createPreparedInstance (context, 48000.0, 512);

    if (instance == nullptr)
        return;

    log.expect (context.plugin.isBinaryLoaded(), "the host runs the bundle's own binary",
                context.plugin.getBinary().getFullPathName() + " is not what the host loaded (is another copy of the plug-in installed?)");
    log.expect (instance->getName() == "Lumivox", "the instance calls itself \"Lumivox\"", "\"" + instance->getName() + "\"");
    log.expect (instance->acceptsMidi(), "takes MIDI in");
    log.expect (! instance->producesMidi(), "gives no MIDI out");
    log.expect (isStereoOutOnly (instance->getBusesLayout()), "one stereo output and no input",
                describeLayout (instance->getBusesLayout()));

    checkRefusedOutput (context, *instance, juce::AudioChannelSet::mono(), "mono");
    checkRefusedOutput (context, *instance, juce::AudioChannelSet::create5point1(), "5.1");

    const auto tail = instance->getTailLengthSeconds();

    // LV2 gives the plug-in no way to state a tail, so the tail is reported as skipped; other
    // formats must match the reference within a millisecond.
    if (context.plugin.getFormat() == HostedPlugin::Format::lv2)
        log.skip ("tail of " + juce::String (context.reference.getTailSeconds()) + " s",
                  "LV2 has no way for a plug-in to state its tail");
    else
        log.expect (std::abs (tail - context.reference.getTailSeconds()) < 0.001,
                    "tail of " + juce::String (context.reference.getTailSeconds()) + " s", juce::String (tail) + " s");

    destroyInstance (instance);
}
