/*
 * Prepares a bare X server for plug-in editors and looks at what they show. prepareDisplay has to
 * run first. It interns the window-manager atoms on a connection that stays open for the program's
 * life, then installs recordXError, which counts every X error and keeps the text of the first
 * one. lookInside opens a short-lived connection of its own and walks the tree below a top-level
 * window, depth first, for a viewable window of exactly the given size. It then counts the
 * distinct pixel values on a 7-pixel grid of that window.
 */
#include "EditorWindows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>

namespace
{
std::atomic<int> numXErrors { 0 };
// Written only for the first error; snprintf cuts longer text to fit the 256 bytes.
char firstXError[256] {};

int recordXError (Display* display, XErrorEvent* event)
{
    // The post-increment makes sure only the call that sees zero formats the text.
    if (numXErrors++ == 0)
    {
        char text[160] {};
        XGetErrorText (display, event->error_code, text, (int) sizeof (text));
        std::snprintf (firstXError, sizeof (firstXError), "%s (request %d.%d, resource %lu)", text,
                       (int) event->request_code, (int) event->minor_code, (unsigned long) event->resourceid);
    }

    // Returning from the handler lets the program carry on.
    return 0;
}

struct DisplayCloser { void operator() (Display* d) const noexcept { XCloseDisplay (d); } };
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// The atoms the framework's windows (of this program and of the plug-in) look up "if they
// exist"; a window manager would have made them.
const char* const windowManagerAtoms[] {
    "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_PING",
    "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE",
    "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_FULLSCREEN",
    "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_FULLSCREEN", "_NET_WM_ACTION_MINIMIZE",
    "_NET_WM_ACTION_CLOSE", "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS"
};
} // namespace

juce::String prepareDisplay()
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        return "DISPLAY is not set (run it under Xvfb, as its test does)";

    // Held open until the program ends: an X server without other clients resets when the
    // last one leaves, and forgets the atoms interned here.
    static DisplayPtr display (XOpenDisplay (nullptr));

    if (display == nullptr)
        return "cannot open the display " + juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});

    Atom atoms[std::size (windowManagerAtoms)];
    // With only_if_exists False, any missing atom is created. XSync waits until the server has
    // handled this, so the atoms exist before any window looks them up.
    XInternAtoms (display.get(), const_cast<char**> (windowManagerAtoms), (int) std::size (windowManagerAtoms), False, atoms);
    XSync (display.get(), False);

    XSetErrorHandler (recordXError);
    return {};
}

int getNumXErrors() { return numXErrors; }
juce::String getFirstXError() { return firstXError; }

WindowLook lookInside (unsigned long topWindow, int width, int height)
{
    WindowLook look;
    // A separate connection, closed by DisplayCloser on every return.
    const DisplayPtr display (XOpenDisplay (nullptr));

    if (display == nullptr)
        return look;

    Window found = 0;
    // The search is a std::function so that the lambda can call itself for each child.
    const std::function<void (Window)> search = [&] (Window window)
    {
        XWindowAttributes attributes;

        // found == 0 makes the first match in depth-first order win; the walk still goes through
        // the whole tree. The top window is left out because it can have the same size itself.
        if (found == 0 && XGetWindowAttributes (display.get(), window, &attributes) != 0
            && attributes.map_state == IsViewable && attributes.width == width && attributes.height == height
            && window != topWindow)
            found = window;

        Window root = 0, parent = 0, *children = nullptr;
        unsigned int numChildren = 0;

        // If the query fails, children was never filled in, so there is nothing to free.
        if (XQueryTree (display.get(), window, &root, &parent, &children, &numChildren) == 0)
            return;

        for (unsigned int i = 0; i < numChildren; ++i)
            search (children[i]);

        if (children != nullptr)
            XFree (children);
    };

    search ((Window) topWindow);
    look.found = found != 0;

    if (found == 0)
        return look;

    // If the image cannot be read, found stays true and numColours stays 0.
    if (auto* image = XGetImage (display.get(), found, 0, 0, (unsigned int) width, (unsigned int) height, AllPlanes, ZPixmap))
    {
        std::set<unsigned long> colours;

        // One pixel in every 7 along each axis: a 600 x 400 window gives 86 x 58 = 4988 samples.
        for (int y = 0; y < height; y += 7)
            for (int x = 0; x < width; x += 7)
                colours.insert (XGetPixel (image, x, y));

        look.numColours = (int) colours.size();
        XDestroyImage (image);
    }

    return look;
}
