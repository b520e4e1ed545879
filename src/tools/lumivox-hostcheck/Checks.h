#pragma once

#include "CheckLog.h"
#include "HostedPlugin.h"
#include "ReferenceSynth.h"

// What every group of checks works with.
struct CheckContext
{
    CheckLog& log;
    HostedPlugin& plugin;
    const ReferenceSynth& reference;
    juce::Random& random;
    juce::String displayProblem; // why no editor can be shown here; empty if one can
};

// Each group runs on the checks' thread and records its findings in the log.
void checkIdentity (CheckContext&);        // name, maker, kind, MIDI, buses, tail
void checkParameters (CheckContext&);      // the 25 parameters as the host sees them
void checkLv2Description (CheckContext&);  // what an LV2 host reads from the bundle's files
void checkProcessing (CheckContext&);      // rates, block sizes, notes and parameter changes
void checkState (CheckContext&);           // saving, restoring, bad state
void checkPrepareCycles (CheckContext&);   // preparing and releasing at many rates
void checkEditor (CheckContext&);          // opening and closing the editor in a window
