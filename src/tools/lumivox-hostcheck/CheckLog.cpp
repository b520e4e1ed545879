/*
 * Prints each check as a line on standard output and keeps counts of passes and failures. Every
 * public method holds the mutex while it prints and counts, so lines recorded from different
 * threads come out whole and the counts stay consistent.
 */
#include "CheckLog.h"

#include <iostream>

void CheckLog::print (const juce::String& line)
{
    // Takes no lock of its own: every caller already holds it. endl flushes each line.
    std::cout << line << std::endl;
}

void CheckLog::section (const juce::String& title)
{
    const std::lock_guard<std::mutex> guard (lock);
    print ("\n== " + title);
}

bool CheckLog::expect (bool ok, const juce::String& what, const juce::String& whyNot)
{
    const std::lock_guard<std::mutex> guard (lock);

    if (ok)
    {
        ++passed;
        print ("  ok    " + what);
    }
    else
    {
        ++failed;
        print ("  FAIL  " + what + (whyNot.isNotEmpty() ? ": " + whyNot : juce::String()));
    }

    return ok;
}

void CheckLog::skip (const juce::String& what, const juce::String& why)
{
    const std::lock_guard<std::mutex> guard (lock);
    print ("  SKIP  " + what + ": " + why);
}

void CheckLog::note (const juce::String& text)
{
    const std::lock_guard<std::mutex> guard (lock);
    print ("        " + text);
}

int CheckLog::numPassed() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return passed;
}

int CheckLog::numFailed() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return failed;
}

juce::String CheckLog::summary() const
{
    // Each count is read under its own lock, so a check recorded between the two reads can show up
    // in only one of them.
    return juce::String (numPassed()) + " passed, " + juce::String (numFailed()) + " failed";
}
