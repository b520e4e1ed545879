#include "processor/ParameterIds.h"
#include "processor/StateValueText.h"
#include "support/ProcessorTestUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// The text a parameter tree has always stored for a float value.
std::string frameworkText (float value)
{
    return juce::var ((double) value).toString().toStdString();
}

void expectFrameworkText (float value)
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &value, sizeof (bits));
    ASSERT_EQ (formatStateValue ((double) value), frameworkText (value)) << "float bits 0x" << std::hex << bits;
}

// Saved values must come out byte for byte as the parameter tree wrote them, so that states
// saved before and after read and compare the same. The framework's own printing is the
// reference: every value each parameter can take along its range, and floats from all over.
TEST (StateValueText, FormatsValuesExactlyAsTheParameterTreeDid)
{
    LumivoxAudioProcessor processor;

    for (auto* id : ParamIDs::all)
    {
        auto& parameter = testutils::param (processor, id);
        for (int step = 0; step <= 5000; ++step)
            expectFrameworkText (parameter.convertFrom0to1 ((float) step / 5000.0f));
    }

    const float special[] = { 0.0f, -0.0f, 1.0f, -1.0f, 85.0f, -6.0f, 1.0e-5f, -1.0e-5f, 1.0001e-5f, 0.99999e-5f,
                              1.0e6f, 999999.94f, -1.0e6f, 1.0e-7f, 3.0e-8f, 1.0e-3f, 0.1f, 0.01f, 9.999999f,
                              2147483648.0f, -2147483648.0f, 1.0e30f, std::numeric_limits<float>::denorm_min(),
                              std::numeric_limits<float>::min(), std::numeric_limits<float>::max(),
                              std::numeric_limits<float>::lowest() };
    for (const auto value : special)
        expectFrameworkText (value);

    juce::Random random (8);
    for (int i = 0; i < 50000; ++i)
    {
        const auto bits = (std::uint32_t) random.nextInt();
        float value = 0.0f;
        std::memcpy (&value, &bits, sizeof (value));
        if (std::isfinite (value))
            expectFrameworkText (value);
    }
}

// One reader decides whether a value is a finite number and gives the value, so the two can
// never disagree ("0e400" once passed the check and then read as infinity).
TEST (StateValueText, ReadsPlainDecimalTextOnly)
{
    const std::pair<const char*, float> numbers[] = {
        { "0", 0.0f }, { "12", 12.0f }, { "-6.0", -6.0f }, { "+5", 5.0f }, { "5.", 5.0f }, { ".5", 0.5f },
        { "  12  ", 12.0f }, { "\t\n-3e1\r", -30.0f }, { "2.5E+2", 250.0f }, { "0.006000000052154064", 0.006f },
        { "0e400", 0.0f }, { "-0e400", -0.0f }, { "0e99999999999", 0.0f }, { "0e-99999999999999999999", 0.0f },
        { "1e-400", 0.0f }, { "-1e-400", -0.0f }, { "0.0000000000000000000000000000000000000000000001", 0.0f },
        { "3.4e38", 3.4e38f }, { "00012", 12.0f },
    };

    for (const auto& [text, expected] : numbers)
    {
        const auto value = parseStateValue (text);
        ASSERT_TRUE (value.has_value()) << '"' << text << '"';
        EXPECT_EQ (*value, expected) << '"' << text << '"';
        EXPECT_EQ (std::signbit (*value), std::signbit (expected)) << '"' << text << '"';
    }

    const char* notNumbers[] = { "", " ", "nan", "NaN", "inf", "-inf", "infinity", "1e999", "-1e999", "1e39",
                                 "3.5e38", "1e99999999999999999999", "abc", "12abc", "0x10", "--5", "+-5", "-",
                                 "+", ".", "e5", "1e", "1e+", "1.2.3", "1 2", "1,5", "\xc2\xa0" "1", "1_000" };

    for (const auto* text : notNumbers)
        EXPECT_FALSE (parseStateValue (text).has_value()) << '"' << text << '"';
}
} // namespace
