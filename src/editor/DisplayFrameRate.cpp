#include "editor/DisplayFrameRate.h"

bool giveUnknownRefreshRates (juce::Array<juce::Displays::Display>& displays)
{
    bool changed = false;

    for (auto& display : displays)
    {
        // The framework rounds the rate to whole hertz and treats 0 as unknown.
        const double hz = display.verticalFrequencyHz.value_or (0.0);
        if (! (hz >= 0.5))
        {
            display.verticalFrequencyHz = frameRateForDisplaysWithoutOne;
            changed = true;
        }
    }

    return changed;
}

void giveDesktopDisplaysAFrameRate()
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED

    // The desktop hands out its display list read-only, but the list is an ordinary member that
    // the framework itself rebuilds in place; the rates it holds are read when a window opens.
    auto& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());
    giveUnknownRefreshRates (displays.displays);
}
