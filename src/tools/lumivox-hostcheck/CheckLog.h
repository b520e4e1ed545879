#pragma once

#include <juce_core/juce_core.h>

#include <mutex>

// What the host check found, one line per check, and the count at the end. Checks may be
// recorded from any thread.
class CheckLog
{
public:
    void section (const juce::String& title);

    // Records one check; returns whether it passed, so a caller can stop early.
    bool expect (bool passed, const juce::String& what, const juce::String& whyNot = {});

    // A check that cannot run here, said out loud; it counts neither way.
    void skip (const juce::String& what, const juce::String& why);

    void note (const juce::String& text);

    int numPassed() const;
    int numFailed() const;

    // "N passed, N failed"
    juce::String summary() const;

private:
    void print (const juce::String& line);

    mutable std::mutex lock;
    int passed = 0, failed = 0;
};
