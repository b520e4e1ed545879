#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// When a tick is due, given the times at which frames arrive: about every `intervalMs`, on the
// frame that comes nearest, whatever the frame rate. A frame rate slower than the interval gives
// a tick on every frame.
class TickSchedule
{
public:
    explicit TickSchedule (double intervalMs) : interval (intervalMs) {}

    // Whether the frame arriving at `nowMs` (a steady clock in milliseconds) is the one to tick on.
    bool frameArrived (double nowMs);

private:
    const double interval;
    double nextTickMs = 0.0;
    double lastFrameMs = 0.0;
    double lastTickMs = 0.0;
    bool started = false;
};

// Calls a function about every `intervalMs` on the message thread, paced by the frame callbacks
// of the window that shows a component instead of by a timer of its own. A window calls its frame
// callbacks anyway (at the display's refresh rate; see DisplayFrameRate.h for a display without
// one), so the ticks cost no wake-ups of their own; a timer of 33 ms would wake the program 30
// more times a second, minimised or not, as its firings fall between the window's. Nothing is
// called while the component is on no window.
class FrameTicker
{
public:
    FrameTicker (juce::Component& component, int intervalMs, std::function<void()> onTick);

    int getIntervalMs() const noexcept { return intervalMs; }

private:
    const int intervalMs;
    std::function<void()> onTick;
    TickSchedule schedule;
    // Last: its callbacks stop before anything above is destroyed.
    juce::VBlankAttachment frames;

    JUCE_DECLARE_NON_COPYABLE (FrameTicker)
};
