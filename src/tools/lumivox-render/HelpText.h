/*
 * Declares the function that returns the command-line help text.
 */
#pragma once

#include <juce_core/juce_core.h>

juce::String getHelpText();
