/*
 * Runs work on the message thread by passing the std::function's address through the framework's
 * blocking void-pointer call; letMessagesRun simply sleeps the calling thread.
 */
#include "MessageThread.h"

#include <juce_events/juce_events.h>

namespace
{
void* callWork (void* work)
{
    (*static_cast<const std::function<void()>*> (work))();
    return nullptr;
}
} // namespace

void onMessageThread (const std::function<void()>& work)
{
    auto* functionPointer = const_cast<std::function<void()>*> (&work);
    juce::MessageManager::getInstance()->callFunctionOnMessageThread (callWork, functionPointer);
}

void letMessagesRun (int milliseconds)
{
    juce::Thread::sleep (milliseconds);
}
