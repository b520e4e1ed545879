#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's sixteen colours. Everything the editor draws takes its colour from here by name;
// translucent variants are made where they are used, with withAlpha.
namespace Palette
{
inline const juce::Colour bgDeepest    { 0xff08090du };
inline const juce::Colour bgWindow     { 0xff10121au };
inline const juce::Colour bgPanel      { 0xff181b24u };
inline const juce::Colour bgRaised     { 0xff1b1e27u };
inline const juce::Colour controlFill  { 0xff1e212au };
inline const juce::Colour outline      { 0xff282c38u };
inline const juce::Colour track        { 0xff2e323eu };
inline const juce::Colour borderLight  { 0xff343946u };
inline const juce::Colour controlHover { 0xff363a47u };
inline const juce::Colour textDim      { 0xff6e7384u };
inline const juce::Colour textMuted    { 0xffa8adbdu };
inline const juce::Colour textBright   { 0xffeef0f6u };
inline const juce::Colour accentTeal   { 0xff2dd4bfu };
inline const juce::Colour accentViolet { 0xff8b5cf6u };
inline const juce::Colour waveLine     { 0xffbdeeffu };
inline const juce::Colour white        { 0xffffffffu };
} // namespace Palette
