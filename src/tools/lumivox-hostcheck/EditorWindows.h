#pragma once

#include <juce_core/juce_core.h>

// The X11 side of showing plug-in editors: what a host must do on a bare X server, and a look
// at what ended up on the screen.

// Opens the display named by DISPLAY and makes sure the window manager's atoms exist (a bare
// Xvfb has none, and the framework's windows then die with BadAtom), then counts X errors from
// here on instead of letting the first one end the program. Returns why the display cannot be
// used, or an empty string.
juce::String prepareDisplay();

// X errors seen since prepareDisplay, and the first one's text.
int getNumXErrors();
juce::String getFirstXError();

struct WindowLook
{
    bool found = false;     // a mapped window of the expected size inside the given window
    int numColours = 0;     // distinct colours in a sample of its pixels
};

// Looks inside the top-level window `window` for a viewable window of this size (the plug-in's
// own, embedded by the host) and samples its pixels.
WindowLook lookInside (unsigned long window, int width, int height);
