/*
 * Checks how the processor saves and restores its parameters as XML text inside the framework's
 * binary wrapper. It covers the byte layout and XML shape of a saved block, round trips, and
 * partial and out-of-range restores. It also covers blocks that must be refused without touching
 * any parameter, values that are not finite numbers, state files kept on disk, and saves that hold
 * only current values. Most tests fill a processor with nonDefaults, restore a saved or hand-built
 * block through load, and compare allRaw maps against a snapshot or a fresh processor's defaults.
 * blockWithXml builds the wrapper byte by byte so a test can break any part of it.
 */
#include "processor/ParameterIds.h"
#include "support/StateBlockTestUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <map>

namespace
{
using testutils::allRaw;
using testutils::blockWithXml;
using testutils::getRaw;
using testutils::nonDefaults;
using testutils::setAll;
using testutils::setRaw;

// Gives every test one restore step, passing the block to setStateInformation through the shared
// helper.
void load (LumivoxAudioProcessor& p, const juce::MemoryBlock& block)
{
    testutils::loadState (p, block);
}

TEST (StateBlock, HasTheFrameworkBinaryXmlFormat)
{
    LumivoxAudioProcessor processor;
    const auto block = testutils::saveState (processor);
    const auto* bytes = static_cast<const unsigned char*> (block.getData());

    // A block is 4 magic bytes, a 4-byte length and the text with a closing zero, so 9 bytes or
    // fewer cannot hold any XML.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (std::memcmp (bytes, "VC2!", 4), 0);
    // The length field, read as little-endian, counts only the text: the total minus 4 magic
    // bytes, 4 length bytes and the closing zero, so a 300-byte block must carry 291.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    // The text is closed by a zero byte, which the UTF-8 read below relies on to find its end.
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    // Reads from byte 8, just past the header, up to that zero.
    const juce::String text (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (bytes + 8)));
    // A saved block holds the XML on one line, with the declaration first.
    EXPECT_FALSE (text.containsChar ('\n'));
    EXPECT_TRUE (text.startsWith ("<?xml"));

    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PARAMETERS");
    // One child per parameter, 25 in all; the first and last ids pin the order the children are
    // written in.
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
    // Changing tilt first means the restore has to overwrite a value, not merely leave defaults in
    // place.
    setRaw (target, "tilt", 99);
    load (target, saved);

    EXPECT_EQ (allRaw (target), allRaw (source));
    // The fresh processor proves the restored values differ from defaults, so the equality above
    // cannot hold just because nothing was set.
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

    // nonDefaults sets mode to 2 and voices to 19; the stored values are those same numbers, not
    // positions in 0..1.
    EXPECT_EQ (xml->getChildByAttribute ("id", "mode")->getDoubleAttribute ("value"), 2.0);
    EXPECT_EQ (xml->getChildByAttribute ("id", "voices")->getDoubleAttribute ("value"), 19.0);
}

TEST (StateBlock, MissingChildrenReturnToDefaults)
{
    LumivoxAudioProcessor processor;
    setAll (processor, nonDefaults);

    // Only detune and mode come from PARAM children; the OTHER element naming tilt and the PARAM
    // with an unknown id must both be ignored.
    load (processor, blockWithXml (R"(<?xml version="1.0" encoding="UTF-8"?>)"
                                   R"(<PARAMETERS><PARAM id="detune" value="42"/><PARAM id="mode" value="1"/>)"
                                   R"(<OTHER id="tilt" value="50" extra="x"/><PARAM id="unknown" value="3"/></PARAMETERS>)"));

    LumivoxAudioProcessor fresh;
    const auto defaults = allRaw (fresh);
    // Every parameter the block left out goes back to its default rather than keeping its
    // nonDefaults value.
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
        else
        {
            // Also "tilt": only a "PARAM" child sets a parameter.
            EXPECT_FLOAT_EQ (value, defaults.at (id)) << id;
        }
    }
}

TEST (StateBlock, OutOfRangeValuesAreClamped)
{
    LumivoxAudioProcessor processor;
    // A voices value of 3 lies below its range and is raised to 7; a cutoff of 99999 is lowered to
    // 20000.
    load (processor, blockWithXml (R"(<PARAMETERS><PARAM id="voices" value="3"/><PARAM id="filter_cutoff" value="99999"/></PARAMETERS>)"));
    EXPECT_FLOAT_EQ (getRaw (processor, "voices"), 7.0f);
    EXPECT_FLOAT_EQ (getRaw (processor, "filter_cutoff"), 20000.0f);

    // Above the range, 30 voices becomes 24, the top of 7..24.
    load (processor, blockWithXml (R"(<PARAMETERS><PARAM id="voices" value="30"/></PARAMETERS>)"));
    EXPECT_FLOAT_EQ (getRaw (processor, "voices"), 24.0f);
}

TEST (StateBlock, RootTagIsMatchedWithoutRegardToCase)
{
    LumivoxAudioProcessor processor;
    // The root tag is written in lower case here and is still read.
    load (processor, blockWithXml (R"(<parameters><PARAM id="detune" value="70"/></parameters>)"));
    EXPECT_FLOAT_EQ (getRaw (processor, "detune"), 70.0f);
}

TEST (StateBlock, LengthFieldLargerThanDataParsesWhatIsThere)
{
    LumivoxAudioProcessor processor;
    const juce::String xml (R"(<PARAMETERS><PARAM id="detune" value="64"/></PARAMETERS>)");
    // The length field claims 100000 bytes while the text is far shorter.
    auto block = blockWithXml (xml.toStdString(), 100000);
    block.setSize (block.getSize() - 1); // drop the trailing zero too
    // The restore reads the XML that is present instead of refusing the block for its length.
    load (processor, block);
    EXPECT_FLOAT_EQ (getRaw (processor, "detune"), 64.0f);
}

// Blocks that must leave every parameter as it was.
TEST (StateBlock, RejectedBlocksChangeNothing)
{
    const std::string good (R"(<PARAMETERS><PARAM id="detune" value="64"/></PARAMETERS>)");

    juce::MemoryBlock wrongMagic = blockWithXml (good);
    // Only the first magic byte is changed, so the rest of the block is well formed.
    static_cast<char*> (wrongMagic.getData())[0] = 'X';

    juce::MemoryBlock eightBytes = blockWithXml (good);
    // Keeps just the 8-byte header, with no text or closing zero.
    eightBytes.setSize (8);

    juce::MemoryBlock truncatedXml = blockWithXml (good);
    // Cuts the text partway through, so the XML never closes.
    truncatedXml.setSize (30);

    // A fixed seed makes the 4096 random bytes the same on every run.
    juce::Random random (1234);
    juce::MemoryBlock garbage (4096);
    random.fillBitsRandomly (garbage.getData(), garbage.getSize());

    // An empty text, then the random bytes after its closing zero; the length written next makes
    // the header claim those 4096 bytes as the text.
    juce::MemoryBlock garbageWithMagic = blockWithXml ("");
    garbageWithMagic.append (garbage.getData(), garbage.getSize());
    const auto garbageLength = juce::ByteOrder::swapIfBigEndian ((juce::uint32) garbage.getSize());
    garbageWithMagic.copyFrom (&garbageLength, 4, 4);

    // Twenty million digits with no closing quote or tag: a very large document that can never
    // parse.
    juce::MemoryBlock huge = blockWithXml ("<PARAMETERS><PARAM id=\"detune\" value=\"" + std::string (20'000'000, '9'));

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
        // Each case starts from nonDefaults so any change made by the restore shows against the
        // snapshot.
        setAll (processor, nonDefaults);
        const auto before = allRaw (processor);
        load (processor, block);
        EXPECT_EQ (allRaw (processor), before) << name;
    }

    LumivoxAudioProcessor processor;
    // A null pointer with a nonzero size must leave the fresh processor untouched, so detune stays
    // at its default of 25.
    processor.setStateInformation (nullptr, 100);
    EXPECT_FLOAT_EQ (getRaw (processor, "detune"), 25.0f);
}

// A value that is not a finite number counts as missing: that parameter goes to its default
// and never holds NaN or infinity.
TEST (StateBlock, UnreadableValuesFallBackToDefaults)
{
    // Each text is given as the value of every parameter in turn.
    const char* values[] = { "nan", "NaN", "inf", "-inf", "1e999", "1e39", "abc", "", " ", "12abc", "0x10", "--5" };

    for (const auto* text : values)
    {
        LumivoxAudioProcessor processor;
        setAll (processor, nonDefaults);

        juce::String xml ("<PARAMETERS>");
        for (auto* id : ParamIDs::all)
            xml << "<PARAM id=\"" << id << "\" value=\"" << text << "\"/>";
        // detune appears twice, first with the unreadable text and then with 33; the expected 33
        // shows that the readable value takes effect.
        xml << "<PARAM id=\"detune\" value=\"33\"/></PARAMETERS>";
        load (processor, blockWithXml (xml.toStdString()));

        LumivoxAudioProcessor fresh;
        for (auto* id : ParamIDs::all)
        {
            const float v = getRaw (processor, id);
            EXPECT_TRUE (std::isfinite (v)) << text << ": " << id;
            // detune is skipped here because the second child set it.
            if (juce::String (id) != "detune")
            {
                EXPECT_FLOAT_EQ (v, getRaw (fresh, id)) << "'" << text << "': " << id;
            }
        }
        EXPECT_FLOAT_EQ (getRaw (processor, "detune"), 33.0f) << text;
    }
}

// LUMIVOX_TESTS_DIR is defined at build time; the saved states sit under processor/saved-states
// there.
juce::File savedStatesFolder()
{
    return juce::File (LUMIVOX_TESTS_DIR).getChildFile ("processor/saved-states");
}

// Each line of a .values file is read as id=value. Lines without "=" are skipped, a repeated id
// keeps its last value, and strtof turns text it cannot read into 0.
std::map<juce::String, float> valuesListedIn (const juce::File& file)
{
    std::map<juce::String, float> values;
    juce::StringArray lines;
    file.readLines (lines);
    for (const auto& line : lines)
        if (line.contains ("="))
            values[line.upToFirstOccurrenceOf ("=", false, false)]
                = std::strtof (line.fromFirstOccurrenceOf ("=", false, false).toRawUTF8(), nullptr);
    return values;
}

// Checks that a saved block is the canonical one: the root without attributes and exactly one
// "PARAM" child per parameter, carrying only "id" and its current value.
void expectCanonicalBlock (LumivoxAudioProcessor& processor, const juce::MemoryBlock& saved)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumAttributes(), 0);
    ASSERT_EQ (xml->getNumChildElements(), ParamIDs::count);

    for (auto* child : xml->getChildIterator())
    {
        EXPECT_EQ (child->getTagName(), "PARAM");
        // Exactly two attributes, in the order id then value.
        ASSERT_EQ (child->getNumAttributes(), 2);
        EXPECT_EQ (child->getAttributeName (0), "id");
        EXPECT_EQ (child->getAttributeName (1), "value");
        // The stored value, read back and narrowed to float, must equal the live raw value
        // exactly, so the text loses no precision.
        EXPECT_EQ ((float) child->getDoubleAttribute ("value"), getRaw (processor, child->getStringAttribute ("id")))
            << child->getStringAttribute ("id");
    }
}

// States saved by the processor before its state code was our own (kept as files) load to the
// values they were saved with, and are saved again byte for byte.
TEST (StateBlock, StatesSavedBeforeLoadToTheSameValuesAndSaveUnchanged)
{
    // Only the folder's own *.state files are used; each is paired with a .values file of the same
    // name listing the values it should load to.
    const auto files = savedStatesFolder().findChildFiles (juce::File::findFiles, false, "*.state");
    // Requiring at least ten files keeps a moved or empty folder from passing with nothing
    // checked.
    ASSERT_GE (files.size(), 10);

    for (const auto& file : files)
    {
        SCOPED_TRACE (file.getFileName().toStdString());
        juce::MemoryBlock block;
        ASSERT_TRUE (file.loadFileAsData (block));

        LumivoxAudioProcessor processor;
        // Starting from nonDefaults shows that loading the file replaces all 25 values that allRaw
        // compares.
        setAll (processor, nonDefaults);
        load (processor, block);
        EXPECT_EQ (allRaw (processor), valuesListedIn (file.withFileExtension ("values")));

        const auto saved = testutils::saveState (processor);

        // That one was saved after a partial restore, when a save wrote no value for the
        // parameters the restore had left out.
        if (file.getFileNameWithoutExtension() == "after-partial-restore")
            expectCanonicalBlock (processor, saved);
        else
            EXPECT_EQ (saved, block);
    }
}

// Builds count attributes, each preceded by a space: prefix "a" with count 2 gives ` a0="x"
// a1="x"`.
std::string manyAttributes (const char* prefix, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += " " + std::string (prefix) + std::to_string (i) + "=\"x\"";
    return text;
}

// Whatever a restored block held besides the values (left-out parameters, other children,
// foreign attributes, comments), the next save holds the 25 current values and nothing else.
// A block with 20,000 foreign attributes once made every later save quadratic.
TEST (StateBlock, SavesOnlyTheCurrentValuesWhateverWasRestored)
{
    // Three restores with extra content around a detune of 42, all of which the next save must
    // drop.
    const std::pair<const char*, std::string> cases[] = {
        { "only some parameters", R"(<PARAMETERS><PARAM id="detune" value="42"/></PARAMETERS>)" },
        { "odd content", R"(<?xml version="1.0"?><PARAMETERS extra="1"><!-- note --><PARAM id="detune" value=" 42.50 " note="x">)"
                         R"(<inner deep="1"/>text</PARAM><OTHER id="width" value="12"/><PARAM id="tilt" value="-3e1"/></PARAMETERS>)" },
        { "20,000 foreign attributes", "<PARAMETERS" + manyAttributes ("a", 20000) + "><PARAM id=\"detune\" value=\"42\""
                                       + manyAttributes ("b", 20000) + "/></PARAMETERS>" },
    };

    for (const auto& [what, xml] : cases)
    {
        SCOPED_TRACE (what);
        LumivoxAudioProcessor processor;
        load (processor, blockWithXml (xml));
        // 25 is detune's default, so a different value shows the block was read.
        EXPECT_NE (getRaw (processor, "detune"), 25.0f);

        const auto saved = testutils::saveState (processor);
        expectCanonicalBlock (processor, saved);

        // Restoring the canonical save and saving again must give the same bytes, so a save stays
        // stable once it has been rebuilt.
        LumivoxAudioProcessor reloaded;
        load (reloaded, saved);
        EXPECT_EQ (testutils::saveState (reloaded), saved);
    }
}
} // namespace
