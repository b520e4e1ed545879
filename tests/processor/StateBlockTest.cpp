#include "processor/ParameterIds.h"
#include "support/ProcessorTestUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <map>

namespace
{
using testutils::getRaw;
using testutils::setRaw;

// A legal, non-default value for every parameter.
const std::map<juce::String, float> nonDefaults = {
    { "voices", 19 }, { "detune", 61.5f }, { "detune_curve", 12.25f }, { "phase", 33 }, { "mix", 44.44f },
    { "width", -35 }, { "drift", 80 }, { "tilt", -42.5f }, { "mode", 2 }, { "osc_shape", 27 },
    { "sub_level", 66 }, { "filter_type", 1 }, { "filter_cutoff", 1234.56f }, { "filter_keytrack", 5 },
    { "filter_resonance", 91 }, { "filter_env_amount", -77 }, { "amp_attack", 0.4321f },
    { "amp_decay", 2.5f }, { "amp_sustain", 12 }, { "amp_release", 7.25f }, { "lfo_rate", 13.5f },
    { "lfo_depth", 55 }, { "lfo_waveform", 3 }, { "lfo_destination", 2 }, { "output_gain", 9.5f },
};

std::map<juce::String, float> allRaw (LumivoxAudioProcessor& p)
{
    std::map<juce::String, float> values;
    for (auto* id : ParamIDs::all)
        values[id] = getRaw (p, id);
    return values;
}

void setAll (LumivoxAudioProcessor& p, const std::map<juce::String, float>& values)
{
    for (const auto& [id, v] : values)
        setRaw (p, id, v);
}

// The framework's binary wrapper around an XML text, built by hand so that tests can break it.
juce::MemoryBlock blockWithXml (const juce::String& xml, std::optional<int> lengthField = {})
{
    const auto text = xml.toStdString();
    juce::MemoryBlock block;
    const auto magic = juce::ByteOrder::swapIfBigEndian ((juce::uint32) 0x21324356);
    const auto length = juce::ByteOrder::swapIfBigEndian ((juce::uint32) lengthField.value_or ((int) text.size()));
    block.append (&magic, 4);
    block.append (&length, 4);
    block.append (text.data(), text.size());
    block.append ("", 1);
    return block;
}

void load (LumivoxAudioProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int) block.getSize());
}

TEST (StateBlock, HasTheFrameworkBinaryXmlFormat)
{
    LumivoxAudioProcessor processor;
    const auto block = testutils::saveState (processor);
    const auto* bytes = static_cast<const unsigned char*> (block.getData());

    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (std::memcmp (bytes, "VC2!", 4), 0);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const juce::String text (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (bytes + 8)));
    EXPECT_FALSE (text.containsChar ('\n'));
    EXPECT_TRUE (text.startsWith ("<?xml"));

    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PARAMETERS");
    EXPECT_EQ (xml->getNumChildElements(), 25);
    EXPECT_EQ (xml->getFirstChildElement()->getStringAttribute ("id"), "amp_attack");
    EXPECT_EQ (xml->getChildElement (24)->getStringAttribute ("id"), "width");

    for (auto* child : xml->getChildIterator())
        EXPECT_EQ (child->getTagName(), "PARAM");
}

TEST (StateBlock, RoundTripRestoresAllParameters)
{
    LumivoxAudioProcessor source;
    setAll (source, nonDefaults);
    const auto saved = testutils::saveState (source);

    LumivoxAudioProcessor target;
    setRaw (target, "tilt", 99);
    load (target, saved);

    EXPECT_EQ (allRaw (target), allRaw (source));
    LumivoxAudioProcessor fresh;
    EXPECT_NE (allRaw (target), allRaw (fresh));
}

TEST (StateBlock, ChoiceAndIntValuesAreStoredAsIndices)
{
    LumivoxAudioProcessor processor;
    setAll (processor, nonDefaults);
    const auto block = testutils::saveState (processor);
    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);

    EXPECT_EQ (xml->getChildByAttribute ("id", "mode")->getDoubleAttribute ("value"), 2.0);
    EXPECT_EQ (xml->getChildByAttribute ("id", "voices")->getDoubleAttribute ("value"), 19.0);
}

TEST (StateBlock, MissingChildrenReturnToDefaults)
{
    LumivoxAudioProcessor processor;
    setAll (processor, nonDefaults);

    load (processor, blockWithXml (R"(<?xml version="1.0" encoding="UTF-8"?>)"
                                   R"(<PARAMETERS><PARAM id="detune" value="42"/><PARAM id="mode" value="1"/>)"
                                   R"(<OTHER id="tilt" value="50" extra="x"/><PARAM id="unknown" value="3"/></PARAMETERS>)"));

    LumivoxAudioProcessor fresh;
    const auto defaults = allRaw (fresh);
    for (const auto& [id, value] : allRaw (processor))
    {
        if (id == "detune")
        {
            EXPECT_FLOAT_EQ (value, 42.0f);
        }
        else if (id == "mode")
        {
            EXPECT_FLOAT_EQ (value, 1.0f);
        }
        else if (id != "tilt")
        {
            EXPECT_FLOAT_EQ (value, defaults.at (id)) << id;
        }
    }
}

TEST (StateBlock, OutOfRangeValuesAreClamped)
{
    LumivoxAudioProcessor processor;
    load (processor, blockWithXml (R"(<PARAMETERS><PARAM id="voices" value="3"/><PARAM id="filter_cutoff" value="99999"/></PARAMETERS>)"));
    EXPECT_FLOAT_EQ (getRaw (processor, "voices"), 7.0f);
    EXPECT_FLOAT_EQ (getRaw (processor, "filter_cutoff"), 20000.0f);

    load (processor, blockWithXml (R"(<PARAMETERS><PARAM id="voices" value="30"/></PARAMETERS>)"));
    EXPECT_FLOAT_EQ (getRaw (processor, "voices"), 24.0f);
}

TEST (StateBlock, RootTagIsMatchedWithoutRegardToCase)
{
    LumivoxAudioProcessor processor;
    load (processor, blockWithXml (R"(<parameters><PARAM id="detune" value="70"/></parameters>)"));
    EXPECT_FLOAT_EQ (getRaw (processor, "detune"), 70.0f);
}

TEST (StateBlock, LengthFieldLargerThanDataParsesWhatIsThere)
{
    LumivoxAudioProcessor processor;
    const juce::String xml (R"(<PARAMETERS><PARAM id="detune" value="64"/></PARAMETERS>)");
    auto block = blockWithXml (xml, 100000);
    block.setSize (block.getSize() - 1); // drop the trailing zero too
    load (processor, block);
    EXPECT_FLOAT_EQ (getRaw (processor, "detune"), 64.0f);
}

// Blocks that must leave every parameter as it was.
TEST (StateBlock, RejectedBlocksChangeNothing)
{
    const juce::String good (R"(<PARAMETERS><PARAM id="detune" value="64"/></PARAMETERS>)");

    juce::MemoryBlock wrongMagic = blockWithXml (good);
    static_cast<char*> (wrongMagic.getData())[0] = 'X';

    juce::MemoryBlock eightBytes = blockWithXml (good);
    eightBytes.setSize (8);

    juce::MemoryBlock truncatedXml = blockWithXml (good);
    truncatedXml.setSize (30);

    juce::Random random (1234);
    juce::MemoryBlock garbage (4096);
    random.fillBitsRandomly (garbage.getData(), garbage.getSize());

    juce::MemoryBlock garbageWithMagic = blockWithXml ("");
    garbageWithMagic.append (garbage.getData(), garbage.getSize());
    const auto garbageLength = juce::ByteOrder::swapIfBigEndian ((juce::uint32) garbage.getSize());
    garbageWithMagic.copyFrom (&garbageLength, 4, 4);

    juce::MemoryBlock huge = blockWithXml ("<PARAMETERS><PARAM id=\"detune\" value=\"" + juce::String::repeatedString ("9", 20'000'000));

    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "empty", {} },
        { "eight bytes", eightBytes },
        { "wrong magic", wrongMagic },
        { "length zero", blockWithXml (good, 0) },
        { "negative length", blockWithXml (good, -5) },
        { "not xml", blockWithXml ("this is not xml at all") },
        { "other root", blockWithXml (R"(<?xml version="1.0"?><PRESET><PARAM id="detune" value="64"/></PRESET>)") },
        { "truncated xml", truncatedXml },
        { "random garbage", garbage },
        { "garbage after the magic", garbageWithMagic },
        { "huge unterminated", huge },
    };

    for (const auto& [name, block] : cases)
    {
        LumivoxAudioProcessor processor;
        setAll (processor, nonDefaults);
        const auto before = allRaw (processor);
        load (processor, block);
        EXPECT_EQ (allRaw (processor), before) << name;
    }

    LumivoxAudioProcessor processor;
    processor.setStateInformation (nullptr, 100);
    EXPECT_FLOAT_EQ (getRaw (processor, "detune"), 25.0f);
}

// A value that is not a finite number counts as missing: that parameter goes to its default
// and never holds NaN or infinity.
TEST (StateBlock, UnreadableValuesFallBackToDefaults)
{
    const char* values[] = { "nan", "NaN", "inf", "-inf", "1e999", "1e39", "abc", "", " ", "12abc", "0x10", "--5" };

    for (const auto* text : values)
    {
        LumivoxAudioProcessor processor;
        setAll (processor, nonDefaults);

        juce::String xml ("<PARAMETERS>");
        for (auto* id : ParamIDs::all)
            xml << "<PARAM id=\"" << id << "\" value=\"" << text << "\"/>";
        xml << "<PARAM id=\"detune\" value=\"33\"/></PARAMETERS>";
        load (processor, blockWithXml (xml));

        LumivoxAudioProcessor fresh;
        for (auto* id : ParamIDs::all)
        {
            const float v = getRaw (processor, id);
            EXPECT_TRUE (std::isfinite (v)) << text << ": " << id;
            if (juce::String (id) != "detune")
            {
                EXPECT_FLOAT_EQ (v, getRaw (fresh, id)) << "'" << text << "': " << id;
            }
        }
        EXPECT_FLOAT_EQ (getRaw (processor, "detune"), 33.0f) << text;
    }
}
} // namespace
