/*
 * Pins the editor's layout to exact pixel rectangles at its one fixed size of 940 by 880. It also
 * checks that the six section panels come in a set order by title, that the window cannot be
 * resized, and that children draw through the editor's look and feel. Each test builds its own
 * processor and an editor on it. Bounds are read from the editor's public children and its
 * sections list straight after construction, with no window involved.
 */
#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
using Rect = juce::Rectangle<int>;

TEST (EditorLayout, EveryRectangleAtTheFixedSize)
{
    LumivoxAudioProcessor processor;
    LumivoxAudioProcessorEditor editor (processor);
    // A failure here stops the test, because the rectangle table below only holds at this size.
    ASSERT_EQ (editor.getWidth(), 940);
    ASSERT_EQ (editor.getHeight(), 880);

    // Finds a section's bounds by its title. A missing title records a failure but still returns
    // an empty rectangle, so the other cases keep running and report.
    auto section = [&editor] (const char* title) -> Rect
    {
        for (const auto& s : editor.sections)
            if (s.title == title)
                return s.bounds;
        ADD_FAILURE() << "no section " << title;
        return {};
    };

    // Each case is a name, the actual bounds relative to the parent, and the expected bounds. The
    // row steps show in the numbers. Category buttons are 60 wide and 64 apart (598, 662, 726 and
    // so on), and mode buttons are 150 wide and 160 apart. Unison knobs are 112 wide and 124
    // apart, from 40, which is 16 inside the section's left edge at 24. The last knob is 116 wide,
    // so it ends at 784 + 116 = 900, which is 16 inside the right edge at 916. OSCILLATOR ends at
    // 24 + 249 = 273, leaving a 12 px gap before FILTER at 285.
    const std::tuple<const char*, Rect, Rect> cases[] = {
        { "titleLabel", editor.titleLabel.getBounds(), { 24, 24, 572, 26 } },
        { "subtitleLabel", editor.subtitleLabel.getBounds(), { 24, 50, 572, 34 } },
        { "BASS", editor.categoryButtons[0].getBounds(), { 598, 24, 60, 22 } },
        { "PAD", editor.categoryButtons[1].getBounds(), { 662, 24, 60, 22 } },
        { "LEAD", editor.categoryButtons[2].getBounds(), { 726, 24, 60, 22 } },
        { "PLUCK", editor.categoryButtons[3].getBounds(), { 790, 24, 60, 22 } },
        { "FX", editor.categoryButtons[4].getBounds(), { 854, 24, 60, 22 } },
        { "presetBox", editor.presetBox.getBounds(), { 596, 50, 320, 26 } },
        { "preview", editor.preview.getBounds(), { 24, 98, 892, 100 } },
        { "algorithmLabel", editor.algorithmLabel.getBounds(), { 24, 208, 892, 16 } },
        { "CLASSIC", editor.modeButtons[0].getBounds(), { 235, 226, 150, 26 } },
        { "MASSIVE", editor.modeButtons[1].getBounds(), { 395, 226, 150, 26 } },
        { "SWARM", editor.modeButtons[2].getBounds(), { 555, 226, 150, 26 } },
        { "UNISON", section ("UNISON"), { 24, 266, 892, 130 } },
        { "Voices", editor.voicesKnob.getBounds(), { 40, 300, 112, 80 } },
        { "Detune", editor.detuneKnob.getBounds(), { 164, 300, 112, 80 } },
        { "Curve", editor.curveKnob.getBounds(), { 288, 300, 112, 80 } },
        { "Phase", editor.phaseKnob.getBounds(), { 412, 300, 112, 80 } },
        { "Mix", editor.mixKnob.getBounds(), { 536, 300, 112, 80 } },
        { "Width", editor.widthKnob.getBounds(), { 660, 300, 112, 80 } },
        { "Drift", editor.driftKnob.getBounds(), { 784, 300, 116, 80 } },
        { "OSCILLATOR", section ("OSCILLATOR"), { 24, 408, 249, 140 } },
        { "Shape", editor.shapeKnob.getBounds(), { 40, 442, 102, 90 } },
        { "Sub", editor.subKnob.getBounds(), { 154, 442, 103, 90 } },
        { "FILTER", section ("FILTER"), { 285, 408, 631, 140 } },
        { "Type", editor.filterTypeBox.getBounds(), { 301, 442, 110, 90 } },
        { "Cutoff", editor.cutoffKnob.getBounds(), { 423, 442, 110, 90 } },
        { "Key Track", editor.keyTrackKnob.getBounds(), { 545, 442, 110, 90 } },
        { "Resonance", editor.resonanceKnob.getBounds(), { 667, 442, 110, 90 } },
        { "Env", editor.envKnob.getBounds(), { 789, 442, 111, 90 } },
        { "AMP ENVELOPE", section ("AMP ENVELOPE"), { 24, 560, 401, 142 } },
        { "Attack", editor.attackKnob.getBounds(), { 40, 594, 83, 92 } },
        { "Decay", editor.decayKnob.getBounds(), { 135, 594, 83, 92 } },
        { "Sustain", editor.sustainKnob.getBounds(), { 230, 594, 83, 92 } },
        { "Release", editor.releaseKnob.getBounds(), { 325, 594, 84, 92 } },
        { "LFO", section ("LFO"), { 437, 560, 479, 142 } },
        { "Rate", editor.lfoRateKnob.getBounds(), { 453, 594, 102, 92 } },
        { "Depth", editor.lfoDepthKnob.getBounds(), { 567, 594, 102, 92 } },
        { "Waveform", editor.lfoWaveformBox.getBounds(), { 681, 594, 102, 92 } },
        { "Destination", editor.lfoDestinationBox.getBounds(), { 795, 594, 105, 92 } },
        { "MASTER", section ("MASTER"), { 24, 714, 892, 100 } },
        { "Tilt", editor.tiltKnob.getBounds(), { 36, 744, 106, 58 } },
        { "Output", editor.outputKnob.getBounds(), { 158, 744, 746, 58 } },
        { "brandLabel", editor.brandLabel.getBounds(), { 24, 824, 892, 24 } },
    };

    // EXPECT rather than ASSERT, so every wrong rectangle is reported in one run with both values
    // printed.
    for (const auto& [name, actual, expected] : cases)
        EXPECT_EQ (actual, expected) << name << " is " << actual.toString() << ", expected " << expected.toString();
}

TEST (EditorLayout, SectionsAreTheSixTitledPanelsInOrder)
{
    LumivoxAudioProcessor processor;
    LumivoxAudioProcessorEditor editor (processor);
    const char* titles[] = { "UNISON", "OSCILLATOR", "FILTER", "AMP ENVELOPE", "LFO", "MASTER" };
    // Must hold before the loop, which indexes sections 0 to 5 directly.
    ASSERT_EQ (editor.sections.size(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ (editor.sections[i].title, titles[i]);
}

TEST (EditorLayout, IsAFixedSizeWindowWithoutResizer)
{
    LumivoxAudioProcessor processor;
    LumivoxAudioProcessorEditor editor (processor);
    EXPECT_FALSE (editor.isResizable());
    EXPECT_EQ (editor.resizableCorner, nullptr);
    // Compares addresses. In JUCE, a child with no look and feel of its own resolves to its
    // parent's, so both calls should give the same object.
    EXPECT_EQ (&editor.getLookAndFeel(), &editor.presetBox.getLookAndFeel())
        << "children draw through the editor's look and feel";
    // The slider sits inside a LabelledKnob, one level deeper, yet must still resolve to the
    // plugin's own look and feel class.
    EXPECT_NE (dynamic_cast<LumivoxLookAndFeel*> (&editor.voicesKnob.slider.getLookAndFeel()), nullptr);
}
} // namespace
