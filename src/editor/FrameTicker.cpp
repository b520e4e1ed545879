#include "editor/FrameTicker.h"

#include <algorithm>

bool TickSchedule::frameArrived (double nowMs)
{
    if (! started)
    {
        started = true;
        lastFrameMs = lastTickMs = nowMs;
        nextTickMs = nowMs + interval;
        return true;
    }

    // A frame ticks when it is nearer the due time than the next frame will be (judging the
    // next one by the gap to the last) and not much nearer the last tick than one interval: at
    // 100 frames a second ticks fall 30 or 40 ms apart and average 33 ms, at 60 they fall on
    // every other frame.
    const double halfFrame = 0.5 * std::min (std::max (0.0, nowMs - lastFrameMs), interval);
    lastFrameMs = nowMs;

    if (nowMs + halfFrame < nextTickMs || nowMs - lastTickMs < interval - halfFrame)
        return false;

    // The next tick is due one interval after this one was due, which keeps the average when
    // frames do not divide the interval; once that has fallen a whole interval behind (after
    // a stall, or with frames slower than the interval), one interval from now.
    lastTickMs = nowMs;
    nextTickMs += interval;
    if (nextTickMs <= nowMs)
        nextTickMs = nowMs + interval;
    return true;
}

FrameTicker::FrameTicker (juce::Component& component, int interval, std::function<void()> tick)
    : intervalMs (interval), onTick (std::move (tick)), schedule ((double) interval),
      frames (&component, [this]
              {
                  if (schedule.frameArrived (juce::Time::getMillisecondCounterHiRes()))
                      onTick();
              })
{
}
