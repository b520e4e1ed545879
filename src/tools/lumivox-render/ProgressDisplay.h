#pragma once

#include <juce_core/juce_core.h>

// Percent done and speed on one self-overwriting line of stderr, a few times a second. Does
// nothing unless stderr is a terminal (and the user did not ask for quiet).
class ProgressDisplay
{
public:
    ProgressDisplay (bool wanted, double sampleRate);
    ~ProgressDisplay();

    void update (juce::int64 samplesDone, juce::int64 mostPossible);
    void clear();

private:
    bool active;
    double sampleRate;
    double startMs;
    double lastShownMs = 0.0;
    bool lineShown = false;
};

// Wall-clock seconds since the given start, for the "x real time" figures.
double secondsSince (double startMs);
