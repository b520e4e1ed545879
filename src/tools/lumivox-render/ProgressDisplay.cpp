/*
 * Draws render progress on a single stderr line that each update rewrites after a carriage return,
 * and erases that line when cleared or destroyed.
 */
#include "ProgressDisplay.h"

#include <cstdio>
#include <unistd.h>

double secondsSince (double startMs)
{
    return (juce::Time::getMillisecondCounterHiRes() - startMs) / 1000.0;
}

// Whether stderr is a terminal is decided once, here; when stderr is piped or redirected, the line
// is never drawn.
ProgressDisplay::ProgressDisplay (bool wanted, double rate)
    : active (wanted && isatty (fileno (stderr)) != 0),
      sampleRate (rate),
      startMs (juce::Time::getMillisecondCounterHiRes())
{
}

ProgressDisplay::~ProgressDisplay() { clear(); }

void ProgressDisplay::update (juce::int64 samplesDone, juce::int64 mostPossible)
{
    if (! active)
        return;

    const double now = juce::Time::getMillisecondCounterHiRes();
    // Draws at most once per 100 ms of wall-clock time.
    if (now - lastShownMs < 100.0)
        return;
    lastShownMs = now;

    // The tail may end early, so the percentage is of the longest the render can get.
    const int percent = mostPossible > 0 ? (int) (100 * samplesDone / mostPossible) : 100;
    const double elapsed = secondsSince (startMs);
    // Speed is seconds of audio over seconds of wall clock: 480000 samples at 48000 Hz done in 2 s
    // prints 5.0x.
    const double speed = elapsed > 0.0 ? ((double) samplesDone / sampleRate) / elapsed : 0.0;

    std::fprintf (stderr, "\rrendering %3d%%  %.1fx real time ", percent, speed);
    std::fflush (stderr);
    lineShown = true;
}

void ProgressDisplay::clear()
{
    if (lineShown)
    {
        // Returns to the start of the line and erases to its end with the ANSI clear-line
        // sequence, so the next output starts on an empty line.
        std::fprintf (stderr, "\r\033[K");
        std::fflush (stderr);
        lineShown = false;
    }
}
