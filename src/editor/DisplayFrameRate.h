#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The frame rate taken for a display that reports none: a virtual display, and many remote
// desktops. The framework then calls every window's frame callbacks 100 times a second, and
// each call wakes the idle program twice, for frames that no screen shows. A common monitor's
// 60 is plenty for everything the editor draws, and is the rate the program runs at on one.
constexpr double frameRateForDisplaysWithoutOne = 60.0;

// Gives each display whose refresh rate is missing, or would count as none (under half a hertz,
// or not a number), `frameRateForDisplaysWithoutOne`. Returns whether any display changed.
bool giveUnknownRefreshRates (juce::Array<juce::Displays::Display>& displays);

// The same for the desktop's displays. Message thread only. A window takes its frame rate when
// it opens or moves, so this is called before the editor's window opens.
void giveDesktopDisplaysAFrameRate();
