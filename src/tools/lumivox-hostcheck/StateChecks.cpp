/*
 * Checks that a hosted instance's state carries the synthesizer's parameters correctly. checkState
 * first sets each choice through the host, then moves every parameter to a random value. It saves,
 * compares the plug-in's state block with the expected raw values, repeats save, restore and save,
 * and restores into a second instance. checkBadState runs last: from the saved state it restores
 * damaged blocks and junk host states, each of which must leave the block and the host's values
 * unchanged. The hosted list is indexed in step with the reference's parameters, with null where
 * the host lacks one.
 */
#include "HostSide.h"

namespace
{
// Used for every instance and for every runQuietBlocks call in this file.
constexpr int blockSize = 256;

// Moves every parameter somewhere else through the host (whole numbers and choices to one of
// their values, the others anywhere) and returns the raw values the plug-in should then hold.
std::vector<float> setRandomValues (CheckContext& context, const std::vector<juce::AudioProcessorParameter*>& hosted)
{
    std::vector<float> expected;
    const auto& parameters = context.reference.getParameters();

    // hosted is read at every reference index, so it needs at least as many entries as the
    // reference has parameters.
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        const auto& p = parameters[i];
        // Uniform over the parameter's raw range, from minimum to maximum.
        auto raw = p.minimum + context.random.nextFloat() * (p.maximum - p.minimum);

        if (p.wholeNumbers)
            raw = (float) std::floor (raw + 0.5f);

        const auto hostValue = hostValueFor (context, p, raw);

        if (hosted[i] != nullptr)
            hosted[i]->setValue (hostValue);

        // The expected value is what rawValueReaching gives for the host value, not raw itself. It
        // is pushed even when the host lacks the parameter, so indices stay aligned.
        expected.push_back (rawValueReaching (context, p, hostValue));
    }

    return expected;
}

// The raw values the host's parameters stand for.
std::vector<float> readHostValues (const CheckContext& context, const std::vector<juce::AudioProcessorParameter*>& hosted)
{
    std::vector<float> values;

    for (size_t i = 0; i < hosted.size(); ++i)
        values.push_back (hosted[i] != nullptr ? rawValueShown (context, context.reference.getParameters()[i], hosted[i]->getValue())
                                               : std::numeric_limits<float>::quiet_NaN());

    return values;
}

// Returns a description of the first mismatch, or an empty string when every value agrees;
// expected must cover every reference parameter.
juce::String firstDifference (const CheckContext& context, const std::vector<float>& values, const std::vector<float>& expected)
{
    const auto& parameters = context.reference.getParameters();

    for (size_t i = 0; i < parameters.size(); ++i)
        if (i >= values.size() || ! sameRawValue (parameters[i], values[i], expected[i]))
            return parameters[i].id + " is " + (i < values.size() ? juce::String (values[i]) : "missing")
                   + ", expected " + juce::String (expected[i]);

    return {};
}

juce::String sizeText (const juce::MemoryBlock& block) { return juce::String (block.getSize()) + " bytes"; }

// Every choice, set through the host, must reach the plug-in as that choice.
void checkChoices (CheckContext& context, juce::AudioPluginInstance& instance,
                   const std::vector<juce::AudioProcessorParameter*>& hosted)
{
    const auto& parameters = context.reference.getParameters();
    juce::StringArray wrong;
    int numChoices = 0;

    for (size_t i = 0; i < parameters.size(); ++i)
    {
        const auto& p = parameters[i];

        // Runs only for choice parameters the host has, once per choice: a parameter with three
        // choices is set three times.
        for (int choice = 0; choice < p.choices.size() && hosted[i] != nullptr; ++choice)
        {
            ++numChoices;
            hosted[i]->setValue (hostValueFor (context, p, (float) choice));
            // Two blocks run between setting the value and saving.
            runQuietBlocks (instance, 2, blockSize);

            const auto block = context.plugin.findPluginBlock (saveState (instance));
            // When the host state holds no plug-in block, or the reference rejects the block,
            // values stays empty.
            const auto values = block.has_value() ? context.reference.valuesIn (*block) : std::nullopt;

            // The raw value must equal the choice index exactly.
            if (! values.has_value() || (*values)[i] != (float) choice)
                wrong.add (p.id + " \"" + p.choices[choice] + "\" arrived as "
                           + (values.has_value() ? p.choices[(int) (*values)[i]].quoted() : juce::String ("nothing readable")));
        }
    }

    // When numChoices is 0, the check passes with a count of 0.
    context.log.expect (wrong.isEmpty(), "each of the " + juce::String (numChoices) + " choices set through the host arrives as that choice",
                        wrong.joinIntoString ("; "));
}

// Bad state handed to the plug-in through the format's own state call must change nothing.
// The damaged blocks are made from a block of default values, so that one wrongly taken in
// would show.
void checkBadState (CheckContext& context, juce::AudioPluginInstance& instance, const juce::MemoryBlock& saved,
                    const juce::MemoryBlock& block, const std::vector<juce::AudioProcessorParameter*>& hosted)
{
    // A copy of the reference's default block, from which every damaged case is made.
    const auto defaults = context.reference.getDefaultStateBlock();
    std::vector<std::pair<juce::String, juce::MemoryBlock>> cases;

    const auto randomBytes = [&] (int size)
    {
        juce::MemoryBlock bytes ((size_t) size);
        context.random.fillBitsRandomly (bytes.getData(), bytes.getSize());
        return bytes;
    };
    // Overwrites bytes 4 to 7, where the binary XML block stores its text length, with
    // little-endian length.
    const auto withLength = [&] (juce::uint32 length)
    {
        auto bytes = defaults;
        const auto littleEndian = juce::ByteOrder::swapIfBigEndian (length);
        bytes.copyFrom (&littleEndian, 4, sizeof (littleEndian));
        return bytes;
    };
    const auto withRoot = [&] (const char* tag)
    {
        // Skips the 8-byte header and drops the final byte, the text's closing zero, to get the
        // bare XML.
        const auto xml = juce::String::fromUTF8 (static_cast<const char*> (defaults.getData()) + 8, (int) defaults.getSize() - 9);
        juce::MemoryBlock bytes;
        // Every occurrence of PARAMETERS is renamed, then the XML is written back with a valid
        // header.
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xml.replace ("PARAMETERS", tag)), bytes);
        return bytes;
    };

    for (const auto size : { 0, 1, 8, 9, 64, 4096 })
        cases.emplace_back (juce::String (size) + " random bytes", randomBytes (size));

    // Cut inside the header, inside the text, just before the closing tag and inside it.
    for (const auto size : { 4, 8, 9, 40, (int) defaults.getSize() / 2, (int) defaults.getSize() - 14,
                             (int) defaults.getSize() - 3 })
        cases.emplace_back ("a block cut to " + juce::String (size) + " of its " + juce::String (defaults.getSize()) + " bytes",
                            juce::MemoryBlock (defaults.getData(), (size_t) size));

    cases.emplace_back ("a length field of 0", withLength (0));
    // 0xfffffff0 reads as -16 when taken as a signed 32-bit count.
    cases.emplace_back ("a negative length field", withLength (0xfffffff0u));
    cases.emplace_back ("another root element", withRoot ("SETTINGS"));

    std::vector<std::pair<juce::String, juce::MemoryBlock>> states;

    for (const auto& [name, bytes] : cases)
        states.emplace_back (name, context.plugin.hostStateGiving (bytes, saved));

    // These stored-text cases are added only for LV2; other formats get an empty list.
    for (const auto& [name, text] : context.plugin.getFormat() == HostedPlugin::Format::lv2
                                        ? std::vector<std::pair<juce::String, juce::String>> {
                                              { "empty text", "" }, { "text without a byte count", "abc" },
                                              { "a count of 0", "0." }, { "a count without data", "40." },
                                              { "a negative count", "-5.ABCD" }, { "a count past 32 bits", "4294967306.ABCD" },
                                              { "an enormous count", "2000000000.ABCD" },
                                              { "characters outside base 64", "20.\\%%%%%%%%%%%%%%%%%%%%%%%%%%%%" } }
                                        : std::vector<std::pair<juce::String, juce::String>> {})
        states.emplace_back ("stored text: " + name, context.plugin.lv2StateWithStoredText (text, saved));

    // These two go in as whole host states, with no plug-in block wrapped.
    states.emplace_back ("an empty host state", juce::MemoryBlock());
    states.emplace_back ("a host state of random bytes", randomBytes (512));

    // Read while the instance holds the saved state, which is the baseline every case is compared
    // against.
    const auto before = readHostValues (context, hosted);
    juce::StringArray changed;

    if (context.plugin.getFormat() == HostedPlugin::Format::lv2)
        context.log.note ("(the host's Turtle reader reports the junk it is given as \"error: (string)...\")");

    for (const auto& [name, state] : states)
    {
        restoreState (instance, state);
        runQuietBlocks (instance, 2, blockSize);
        const auto now = context.plugin.findPluginBlock (saveState (instance));

        // A case counts as a change when no block comes back, the block differs from the one saved
        // earlier, or any host value differs.
        if (! now.has_value() || *now != block || firstDifference (context, readHostValues (context, hosted), before).isNotEmpty())
        {

            changed.add (name);
            restoreState (instance, saved); // so that the next case starts from the same state
            runQuietBlocks (instance, 2, blockSize);
        }
    }

    // states.size() counts every case above, including the LV2-only ones.
    context.log.expect (changed.isEmpty(), juce::String ((int) states.size()) + " junk, empty and cut-off states through the "
                        + context.plugin.getFormatName() + " state calls change nothing",
                        "changed by: " + changed.joinIntoString (", "));
}
} // namespace

void checkState (CheckContext& context)
{
    auto& log = context.log;
    log.section (context.plugin.getFormatName() + " state");

    auto instance = createPreparedInstance (context, 48000.0, blockSize);

    if (instance == nullptr)
        return;

    const auto hosted = findSynthParameters (context, *instance);
    // Runs first. Its choices are all overwritten by setRandomValues before anything is saved.
    checkChoices (context, *instance, hosted);

    const auto expected = setRandomValues (context, hosted);
    runQuietBlocks (*instance, 2, blockSize);

    const auto saved = saveState (*instance);
    const auto block = context.plugin.findPluginBlock (saved);

    // Without the plug-in's block, none of the later comparisons can be made.
    if (! log.expect (block.has_value(), "the saved state (" + sizeText (saved) + ") holds the plug-in's state block"))
    {
        destroyInstance (instance);
        return;
    }

    // The reference reads the block; nullopt means the block was not accepted.
    const auto values = context.reference.valuesIn (*block);
    log.expect (values.has_value() && firstDifference (context, *values, expected).isEmpty(),
                "all " + juce::String (expected.size()) + " values set through the host are in the saved state",
                values.has_value() ? firstDifference (context, *values, expected) : "the block is not accepted");

    // Restores the state the instance already holds, so the second save must match the first byte
    // for byte.
    restoreState (*instance, saved);
    runQuietBlocks (*instance, 2, blockSize);
    const auto savedAgain = saveState (*instance);
    log.expect (savedAgain == saved, "save, restore, save: byte for byte the same (" + sizeText (saved) + ")",
                sizeText (saved) + " then " + sizeText (savedAgain));

    // A second instance at another sample rate must take the same state.
    auto other = createPreparedInstance (context, 44100.0, blockSize);

    if (other != nullptr)
    {
        restoreState (*other, saved);
        runQuietBlocks (*other, 2, blockSize);
        const auto otherBlock = context.plugin.findPluginBlock (saveState (*other));
        log.expect (otherBlock.has_value() && *otherBlock == *block,
                    "a new instance restored from it saves the same state block", "it saves another");

        // The second instance's own hosted parameters are looked up, then compared with the values
        // set on the first.
        const auto shown = readHostValues (context, findSynthParameters (context, *other));
        log.expect (firstDifference (context, shown, expected).isEmpty(), "the host sees all " + juce::String (expected.size()) + " values in the new instance",
                    firstDifference (context, shown, expected));
        destroyInstance (other);
    }

    // Needs the instance to hold saved and the block found in it, so it runs last, before the
    // instance is destroyed.
    checkBadState (context, *instance, saved, *block, hosted);
    destroyInstance (instance);
}
