#include "app/StoredStateCheck.h"
#include "support/StateBlockTestUtils.h"

#include <gtest/gtest.h>

namespace
{
using testutils::repeated;
std::string realStoredState()
{
    LumivoxAudioProcessor processor;
    testutils::setRaw (processor, "detune", 61.5f);
    return testutils::saveState (processor).toBase64Encoding().toStdString();
}

std::string withCount (const std::string& text, juce::int64 count)
{
    return std::to_string (count) + text.substr (text.find ('.'));
}

juce::int64 countOf (const std::string& text)
{
    return std::stoll (text.substr (0, text.find ('.')));
}

// Texts the app may hand to the framework's decoder: each decodes to exactly the bytes its
// count names, and a real state still comes back whole.
TEST (StoredStateCheck, AcceptsTextsThatDecodeSafely)
{
    const auto real = realStoredState();
    const auto realBytes = countOf (real);

    const std::pair<const char*, std::string> cases[] = {
        { "a state stored by a processor", real },
        { "a count below what the text carries", withCount (real, realBytes - 20) },
        { "an empty block", "0." },
        { "a count of zero with characters", "0.ABCD" },
        { "three bytes in four characters", "3.ABCD" },
        { "leading zeros", "007.ABCDEFGHIJ" },
        { "every character of the alphabet", "48.ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+." },
    };

    for (const auto& [what, text] : cases)
    {
        SCOPED_TRACE (what);
        ASSERT_TRUE (storedStateDecodesSafely (text)) << text;

        juce::MemoryBlock block;
        ASSERT_TRUE (block.fromBase64Encoding (juce::String (text)));
        EXPECT_EQ ((juce::int64) block.getSize(), countOf (text));
    }

    juce::MemoryBlock block;
    ASSERT_TRUE (block.fromBase64Encoding (juce::String (real)));
    LumivoxAudioProcessor restored;
    restored.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_FLOAT_EQ (testutils::getRaw (restored, "detune"), 61.5f);
}

// Texts whose count the framework's decoder would trust blindly (a negative or huge count ends
// the app or takes gigabytes), or that are not the framework's base-64 form at all.
TEST (StoredStateCheck, RefusesTextsThatDoNotDecodeSafely)
{
    const auto real = realStoredState();
    const auto realBytes = countOf (real);

    const std::pair<const char*, std::string> cases[] = {
        { "negative count", "-8.ABCDEFGHIJK" },
        { "count beyond 32 bits", "4000000000.ABCD" },
        { "count of two gigabytes", "2000000000.ABCD" },
        { "count beyond 64 bits", "184467440737095516160.ABCD" },
        { "real state, count one too large", withCount (real, realBytes + 1) },
        { "four bytes in four characters", "4.ABCD" },
        { "one byte and no characters", "1." },
        { "empty", "" },
        { "missing dot", "12ABCDEFGHIJKLMNOP" },
        { "no count", ".ABCD" },
        { "plus sign", "+3.ABCD" },
        { "space before the count", " 3.ABCD" },
        { "space inside the count", "1 2.ABCDEFGHIJKLMNOP" },
        { "hexadecimal count", "0x3.ABCD" },
        { "comma in the count", "2,5.ABCD" },
        { "usual base-64 padding", "3.AB==" },
        { "usual base-64 slash", "3.AB/D" },
        { "line break in the characters", "3.AB\nCD" },
        { "non-ASCII character", "3.AB\xc3\xa9" "CD" },
        // Broken UTF-8 once made the framework's string functions write past their buffer.
        { "broken UTF-8 after the characters", "3.AB" + repeated ("\xF0\x9F\x98x", 1000) },
        { "broken UTF-8 in the count", "\xF0\x9F\x98x3.ABCD" },
        { "lone continuation bytes", "3.AB\x80\x80\x80" },
        { "zero byte", std::string ("3.AB\0CD", 7) },
        { "garbage", "<?xml version=\"1.0\"?><PARAMETERS/>" },
    };

    for (const auto& [what, text] : cases)
        EXPECT_FALSE (storedStateDecodesSafely (text)) << what << ": " << text;
}
} // namespace
