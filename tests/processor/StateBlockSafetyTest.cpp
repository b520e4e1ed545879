#include "processor/StateBlockReader.h"
#include "support/StateBlockTestUtils.h"

#include <gtest/gtest.h>

// Damaged and hostile state blocks, many of them found by fuzzing. A state block comes from a
// file the user loads, the app's settings file or a host's session: whatever it holds, loading
// it must neither crash, hang nor set a value the block does not plainly hold.
namespace
{
using testutils::repeated;
using testutils::allRaw;
using testutils::blockWithXml;
using testutils::getRaw;

std::string nested (int depth)
{
    return "<PARAMETERS>" + repeated ("<a>", depth - 1) + repeated ("</a>", depth - 1)
         + R"(<PARAM id="detune" value="42"/></PARAMETERS>)";
}

// Blocks that are not well-formed XML of the state's kind, or exceed its limits: the processor
// ignores each of them and every parameter keeps its value.
TEST (StateBlockSafety, IgnoresBlocksThatAreNotStrictlyWellFormed)
{
    const std::string good = R"(<PARAMETERS><PARAM id="detune" value="42"/></PARAMETERS>)";

    // The 52-byte block that once never returned: no trailing zero byte after the text.
    auto endlessBlock = blockWithXml (R"(<PARAMETERS><PARAM a&="<?x?>"/></PARAMETERS>)");
    endlessBlock.setSize (endlessBlock.getSize() - 1);
    ASSERT_EQ (endlessBlock.getSize(), 52u);

    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        // Document types: a self-referring entity once recursed until the stack overflowed,
        // damaged declarations corrupted the heap.
        { "self-referring entity", blockWithXml (R"(<?xml version="1.0"?><!DOCTYPE PARAMETERS [<!ENTITY v "&&v;">]>)"
                                                 R"(<PARAMETERS><PARAM id="detune" value="&v;"/></PARAMETERS>)") },
        { "harmless entity", blockWithXml (R"(<!DOCTYPE PARAMETERS [<!ENTITY v "42">]><PARAMETERS><PARAM id="detune" value="&v;"/></PARAMETERS>)") },
        { "external entity", blockWithXml (R"(<!DOCTYPE PARAMETERS SYSTEM "file:///etc/passwd"><PARAMETERS><PARAM id="detune" value="42"/></PARAMETERS>)") },
        { "damaged declaration", blockWithXml (R"(<!DOCTYPE PARAMETERS [<!ENTITY % e ")" + good) },
        { "damaged list", blockWithXml (R"(<!DOCTYPE PARAMETERS [<!ATTLIST PARAM id CDATA #IMPLIED ">]>)" + good) },
        { "unclosed document type", blockWithXml ("<!DOCTYPE PARAMETERS [" + good) },
        { "document type after the root", blockWithXml (good + "<!DOCTYPE PARAMETERS>") },
        // Nesting once overflowed the stack.
        { "30,000 nested elements", blockWithXml (nested (30000)) },
        { "17 nested elements", blockWithXml (nested (17)) },
        { "attribute name with an ampersand", endlessBlock },
        // Duplicate attributes once loaded the first value and saved the last.
        { "duplicate value", blockWithXml (R"(<PARAMETERS><PARAM id="output_gain" value="-7" value="35"/></PARAMETERS>)") },
        { "duplicate id", blockWithXml (R"(<PARAMETERS><PARAM id="detune" id="tilt" value="42"/></PARAMETERS>)") },
        { "duplicate foreign attribute", blockWithXml (R"(<PARAMETERS a="1" a="1"><PARAM id="detune" value="42"/></PARAMETERS>)") },
        // References other than the five predefined entities and characters XML allows.
        { "undeclared entity", blockWithXml (R"(<PARAMETERS><PARAM id="detune" value="4&nbsp;2"/></PARAMETERS>)") },
        { "reference to character zero", blockWithXml (R"(<PARAMETERS><PARAM id="detune" value="42&#0;"/></PARAMETERS>)") },
        { "reference to a surrogate", blockWithXml (R"(<PARAMETERS><PARAM id="detune" value="42&#xD800;"/></PARAMETERS>)") },
        { "reference beyond Unicode", blockWithXml (R"(<PARAMETERS><PARAM id="detune" value="&#99999999999999999999;"/></PARAMETERS>)") },
        { "unterminated reference", blockWithXml (R"(<PARAMETERS><PARAM id="detune" value="42&amp"/></PARAMETERS>)") },
        { "bare ampersand in text", blockWithXml (R"(<PARAMETERS>a & b<PARAM id="detune" value="42"/></PARAMETERS>)") },
        // Bytes that are not UTF-8, and control characters.
        { "broken four-byte character", blockWithXml ("<PARAMETERS><PARAM id=\"detune\" value=\"42\" note=\"\xF0\x9F\x98x\"/></PARAMETERS>") },
        { "overlong slash", blockWithXml ("<PARAMETERS><PARAM id=\"detune\" value=\"42\" note=\"\xC0\xAF\"/></PARAMETERS>") },
        { "encoded surrogate", blockWithXml ("<PARAMETERS><PARAM id=\"detune\" value=\"42\" note=\"\xED\xA0\x80\"/></PARAMETERS>") },
        { "lone continuation byte", blockWithXml ("<PARAMETERS>\x80<PARAM id=\"detune\" value=\"42\"/></PARAMETERS>") },
        { "escape character", blockWithXml ("<PARAMETERS><PARAM id=\"detune\" value=\"42\x1b\"/></PARAMETERS>") },
        // Unclosed and mismatched tags, and other broken markup.
        { "unclosed child", blockWithXml (R"(<PARAMETERS><PARAM id="detune" value="42"></PARAMETERS>)") },
        { "unclosed root", blockWithXml (R"(<PARAMETERS><PARAM id="detune" value="42"/>)") },
        { "mismatched end tag", blockWithXml (R"(<PARAMETERS><PARAM id="detune" value="42"/></PARAMETER>)") },
        { "unterminated CDATA", blockWithXml (R"(<PARAMETERS><PARAM id="detune" value="42"/><![CDATA[ abc)") },
        { "unterminated comment", blockWithXml (R"(<PARAMETERS><PARAM id="detune" value="42"/><!-- abc)") },
        { "double dash in comment", blockWithXml (R"(<PARAMETERS><!-- a -- b --><PARAM id="detune" value="42"/></PARAMETERS>)") },
        { "unquoted value", blockWithXml (R"(<PARAMETERS><PARAM id="detune" value=42/></PARAMETERS>)") },
        { "less-than in a value", blockWithXml (R"(<PARAMETERS><PARAM id="detune" value="4<2"/></PARAMETERS>)") },
        { "attributes without space", blockWithXml (R"(<PARAMETERS><PARAM id="detune"value="42"/></PARAMETERS>)") },
        { "text after the root", blockWithXml (good + "x") },
        { "second root", blockWithXml (good + good) },
        { "second XML declaration", blockWithXml (R"(<?xml version="1.0"?><?xml version="1.0"?>)" + good) },
        { "end of CDATA in text", blockWithXml (R"(<PARAMETERS>]]><PARAM id="detune" value="42"/></PARAMETERS>)") },
        { "text beyond the size limit", blockWithXml (R"(<PARAMETERS><PARAM id="detune" value="42"/><!--)" + std::string (1 << 20, ' ') + "--></PARAMETERS>") },
    };

    for (const auto& [what, block] : cases)
    {
        SCOPED_TRACE (what);
        EXPECT_FALSE (readStateBlock (block.getData(), block.getSize()).has_value());

        LumivoxAudioProcessor processor;
        testutils::setAll (processor, testutils::nonDefaults);
        const auto before = allRaw (processor);
        testutils::loadState (processor, block);
        EXPECT_EQ (allRaw (processor), before);
    }
}

// Well-formed XML beyond what the processor writes (line breaks, comments, references, CDATA,
// nested elements within the depth limit) is read; what it holds besides the values counts
// for nothing.
TEST (StateBlockSafety, ReadsWellFormedBlocksOfAnyLayout)
{
    // Sixteen open elements at the deepest point, the most the reader takes.
    const std::string block = "\xEF\xBB\xBF" R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- written by hand -->
<?editor keep?>
<PARAMETERS version='2'>
  <PARAM value='4&#x32;' id='detune'/>
  <PARAM id="tilt" value="&#45;3e1"><![CDATA[<not markup>]]><deep><deeper/></deep></PARAM>
  <PARAM id="mode" value=" 2 ">text &amp; more &lt;&gt;&quot;&apos;</PARAM>
  <param id="width" value="10"/>
  <PARAM id="output_gain"/>
  )" + repeated ("<a>", 15) + repeated ("</a>", 15) + "\n</PARAMETERS>\n<!-- end -->\n";

    LumivoxAudioProcessor processor;
    testutils::setAll (processor, testutils::nonDefaults);
    testutils::loadState (processor, blockWithXml (block));

    EXPECT_FLOAT_EQ (getRaw (processor, "detune"), 42.0f);
    EXPECT_FLOAT_EQ (getRaw (processor, "tilt"), -30.0f);
    EXPECT_FLOAT_EQ (getRaw (processor, "mode"), 2.0f);
    EXPECT_FLOAT_EQ (getRaw (processor, "width"), 70.0f);       // "param" is not "PARAM": default
    EXPECT_FLOAT_EQ (getRaw (processor, "output_gain"), -6.0f); // no value: default
}

// "0e400" once passed the finite-number check and was then read as infinity, which put the
// parameter at its maximum; "0e99999999999" overflowed an integer in the framework's reader.
// Each value is now read once: these are zero, and a number beyond the float range counts as
// missing.
TEST (StateBlockSafety, NumbersWithHugeExponentsReadAsWhatTheyAre)
{
    const std::pair<const char*, float> cases[] = {
        { "0e400", 0.0f }, { "-0e400", 0.0f }, { "0e99999999999", 0.0f }, { "-0e99999999999", 0.0f },
        { "1e-400", 0.0f }, { "1e999", -6.0f }, { "-1e999", -6.0f }, { "1e39", -6.0f },
    };

    for (const auto& [text, expected] : cases)
    {
        LumivoxAudioProcessor processor;
        testutils::setRaw (processor, "output_gain", 9.5f);
        testutils::loadState (processor, blockWithXml (std::string (R"(<PARAMETERS><PARAM id="output_gain" value=")") + text + "\"/></PARAMETERS>"));
        EXPECT_EQ (getRaw (processor, "output_gain"), expected) << text;
    }
}
} // namespace
