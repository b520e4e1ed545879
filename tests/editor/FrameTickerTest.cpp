#include "editor/FakeWindow.h"
#include "editor/FrameTicker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// The times at which a schedule of 33 ms ticks when frames arrive at the given times.
std::vector<double> tickTimes (const std::vector<double>& frameTimes)
{
    TickSchedule schedule (33.0);
    std::vector<double> ticks;
    for (double t : frameTimes)
        if (schedule.frameArrived (t))
            ticks.push_back (t);
    return ticks;
}

// Frames every `periodMs` for `seconds`, starting at an arbitrary clock reading.
std::vector<double> framesAt (double periodMs, double seconds, double startMs = 123456.7)
{
    std::vector<double> times;
    for (int i = 0; i * periodMs < seconds * 1000.0; ++i)
        times.push_back (startMs + i * periodMs);
    return times;
}

TEST (TickSchedule, TicksAboutThirtyTimesASecondAtAnyFrameRateFastEnough)
{
    const struct
    {
        double hz, ticksPerSecond, shortestGapMs, longestGapMs;
    } cases[] = {
        // The window's 100 Hz frames under X without a known refresh rate: 30 and 40 ms apart.
        { 100.0, 1000.0 / 33.0, 30.0, 40.0 },
        { 60.0, 30.0, 33.3, 33.4 },
        // What the framework makes of 60 Hz: a timer of whole milliseconds, 16 ms.
        { 62.5, 1000.0 / 33.0, 32.0, 48.0 },
        { 144.0, 1000.0 / (5000.0 / 144.0), 34.7, 34.8 },
        { 75.0, 1000.0 / 33.0, 26.6, 40.0 },
        // Frames too slow for 33 ms: every frame ticks.
        { 30.0, 30.0, 33.3, 33.4 },
        { 24.0, 24.0, 41.6, 41.7 },
    };
    for (const auto& c : cases)
    {
        const double seconds = 10.0;
        const auto ticks = tickTimes (framesAt (1000.0 / c.hz, seconds));
        ASSERT_GT (ticks.size(), 2u);
        EXPECT_NEAR ((double) ticks.size() / seconds, c.ticksPerSecond, 0.25) << c.hz << " Hz";

        for (size_t i = 1; i < ticks.size(); ++i)
        {
            const double gap = ticks[i] - ticks[i - 1];
            ASSERT_GE (gap, c.shortestGapMs - 1.0e-6) << c.hz << " Hz, tick " << i;
            ASSERT_LE (gap, c.longestGapMs + 1.0e-6) << c.hz << " Hz, tick " << i;
        }
    }
}

TEST (TickSchedule, FirstFrameTicksAndAStallBringsNoBurst)
{
    auto frames = framesAt (10.0, 1.0, 5000.0);
    const auto before = frames.size();
    for (double t : framesAt (10.0, 1.0, frames.back() + 700.0)) // 700 ms without frames
        frames.push_back (t);

    const auto ticks = tickTimes (frames);
    ASSERT_FALSE (ticks.empty());
    EXPECT_EQ (ticks.front(), 5000.0);

    // The first frame after the stall ticks, and the ticks go on at the usual pace from there
    // rather than catching up on those the stall missed.
    const double resumed = frames[before];
    int ticksAfter = 0;
    for (size_t i = 1; i < ticks.size(); ++i)
    {
        EXPECT_GE (ticks[i] - ticks[i - 1], 30.0 - 1.0e-6) << "tick " << i;
        ticksAfter += ticks[i] >= resumed ? 1 : 0;
    }
    EXPECT_TRUE (std::find (ticks.begin(), ticks.end(), resumed) != ticks.end());
    EXPECT_NEAR (ticksAfter, 30, 1);
}

TEST (TickSchedule, IrregularFramesKeepTheAverage)
{
    // Frames 10 ms apart give or take 4 ms, as a busy message thread delivers them.
    juce::Random random (11);
    std::vector<double> frames;
    double t = 0.0;
    while (t < 20000.0)
    {
        frames.push_back (t);
        t += 10.0 + (random.nextDouble() * 8.0 - 4.0);
    }
    const auto ticks = tickTimes (frames);
    EXPECT_NEAR ((double) ticks.size() / 20.0, 1000.0 / 33.0, 0.5);
    for (size_t i = 1; i < ticks.size(); ++i)
        ASSERT_LE (ticks[i] - ticks[i - 1], 33.0 + 14.0 + 1.0e-6) << "tick " << i;
}

TEST (FrameTicker, TicksOnTheFramesOfTheWindowItIsIn)
{
    juce::Component component;
    component.setSize (50, 50);
    int ticks = 0;
    FrameTicker ticker (component, 33, [&ticks] { ++ticks; });
    EXPECT_EQ (ticker.getIntervalMs(), 33);

    {
        editortest::FakeWindow window (component);
        window.peer().deliverFrame();
        EXPECT_EQ (ticks, 1) << "the first frame of a window ticks";
    }

    // Moved to another window, it follows that window's frames.
    editortest::FakeWindow second (component);
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + 2000.0;
    while (ticks < 2 && juce::Time::getMillisecondCounterHiRes() < deadline)
    {
        second.peer().deliverFrame();
        juce::Thread::sleep (5);
    }
    EXPECT_EQ (ticks, 2);
}
} // namespace
