/*
 * Checks that giveUnknownRefreshRates gives frameRateForDisplaysWithoutOne to displays whose rate
 * is missing, zero, negative, NaN or below 0.5. It keeps any rate from 0.5 upward, leaves each
 * display's area as it was, and returns whether it changed anything.
 */
#include "editor/DisplayFrameRate.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

TEST (DisplayFrameRate, OnlyDisplaysWithoutAUsableRateGetOne)
{
    const struct
    {
        std::optional<double> reported;
        // Either the fallback or the reported rate itself.
        double expected;
    } cases[] = {
        { std::nullopt, frameRateForDisplaysWithoutOne },
        { 0.0, frameRateForDisplaysWithoutOne },
        { 0.4, frameRateForDisplaysWithoutOne }, // the framework would round it to none
        { -60.0, frameRateForDisplaysWithoutOne },
        { std::numeric_limits<double>::quiet_NaN(), frameRateForDisplaysWithoutOne },
        { 0.5, 0.5 },
        { 59.94, 59.94 },
        { 60.0, 60.0 },
        { 144.0, 144.0 },
    };

    for (const auto& c : cases)
    {
        juce::Array<juce::Displays::Display> displays;
        displays.add ({});
        displays.getReference (0).verticalFrequencyHz = c.reported;
        displays.getReference (0).totalArea = { 0, 0, 1280, 1024 };

        const bool changed = giveUnknownRefreshRates (displays);

        const auto& display = displays.getReference (0);
        ASSERT_TRUE (display.verticalFrequencyHz.has_value());
        // The streamed value names the failing case, with -1 meaning no rate was reported.
        EXPECT_EQ (*display.verticalFrequencyHz, c.expected) << c.reported.value_or (-1.0);
        // A change is expected exactly when the stored rate differs from the reported one. NaN
        // equals nothing, so the NaN case must report a change.
        EXPECT_EQ (changed, c.expected != c.reported.value_or (-1.0));
        // Only the rate may change, never the display's area.
        EXPECT_EQ (display.totalArea, (juce::Rectangle<int> { 0, 0, 1280, 1024 }));
    }

    // Several displays: each is judged on its own.
    juce::Array<juce::Displays::Display> displays;
    displays.add ({});
    displays.add ({});
    displays.getReference (0).verticalFrequencyHz = 75.0;
    EXPECT_TRUE (giveUnknownRefreshRates (displays));
    EXPECT_EQ (*displays[0].verticalFrequencyHz, 75.0);
    EXPECT_EQ (*displays[1].verticalFrequencyHz, frameRateForDisplaysWithoutOne);
    // After the first call every display has a usable rate, so a second call changes nothing.
    EXPECT_FALSE (giveUnknownRefreshRates (displays));
}
