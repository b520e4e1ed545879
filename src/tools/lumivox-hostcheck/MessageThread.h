#pragma once

#include <functional>

// The host check drives plug-ins the way a host does: the main thread runs the framework's
// message loop (plug-in editors and the formats' own callbacks live there), and the checks
// run on a thread of their own, which also plays the audio thread's part. Whatever a format
// wants on its message thread (creating and deleting instances and editors, state calls,
// preparing) goes through here.

// Runs `work` on the message thread and returns when it is done.
void onMessageThread (const std::function<void()>& work);

// Lets the message loop run for a while (from the checks' thread).
void letMessagesRun (int milliseconds);
