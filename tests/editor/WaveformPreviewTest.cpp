/*
 * Tests the oscillator-stack preview: the sample buffer it computes from the processor's
 * parameters, and how it paints, repaints and shows its backdrop. The fixture owns a processor and
 * a preview that reads it, and picture() fills a buffer of numPoints samples. Parameters are set
 * raw through the test utilities before each picture. Buffer tests compare against a reference
 * picture or a hand-built saw/square blend; paint tests compare snapshots pixel by pixel.
 */
#include "editor/Palette.h"
#include "editor/PixelTestUtils.h"
#include "editor/WaveformPreviewComponent.h"
#include "processor/ParameterIds.h"
#include "support/ProcessorTestUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
namespace id = ParamIDs;

class WaveformPreview : public ::testing::Test
{
protected:
    LumivoxAudioProcessor processor;
    WaveformPreviewComponent preview { processor };

    std::vector<float> picture()
    {
        // The buffer is prefilled with 123, so any sample computeWaveform failed to write would
        // break the peak and comparison checks.
        std::vector<float> buffer ((size_t) WaveformPreviewComponent::numPoints, 123.0f);
        preview.computeWaveform (buffer);
        return buffer;
    }

    static float peakOf (const std::vector<float>& buffer)
    {
        float peak = 0.0f;
        for (auto v : buffer)
            peak = std::max (peak, std::abs (v));
        return peak;
    }

    static float largestDifference (const std::vector<float>& a, const std::vector<float>& b)
    {
        float d = 0.0f;
        for (size_t i = 0; i < a.size(); ++i)
            d = std::max (d, std::abs (a[i] - b[i]));
        return d;
    }

    // One undetuned oscillator at 110 Hz and 44100 Hz from phase 0, scaled to a peak of 0.95.
    static std::vector<float> singleOscillator (float shape)
    {
        std::vector<float> expected ((size_t) WaveformPreviewComponent::numPoints);
        double phase = 0.0;
        for (auto& v : expected)
        {
            const auto t = (float) phase;
            // t runs from 0 to 1 over each cycle. The saw climbs from -1 to 1, the square is 1 for
            // the first half and -1 after, and shape blends from saw at 0 to square at 1. At t =
            // 0.25 and shape 0.5: -0.5 + (1 - -0.5) x 0.5 = 0.25.
            const float saw = 2.0f * t - 1.0f;
            const float square = t < 0.5f ? 1.0f : -1.0f;
            v = saw + (square - saw) * shape;
            // The phase advances 110/44100 per point and wraps, so one cycle takes about 401
            // points.
            phase += 110.0 / 44100.0;
            if (phase >= 1.0)
                phase -= 1.0;
        }
        const float scale = 0.95f / peakOf (expected);
        for (auto& v : expected)
            v *= scale;
        return expected;
    }
};

TEST_F (WaveformPreview, SameSettingsGiveTheSamePicture)
{
    testutils::setRaw (processor, id::voices, 17.0f);
    testutils::setRaw (processor, id::detune, 80.0f);
    const auto first = picture();
    // Vector equality is exact: a second run with the same settings must reproduce every float bit
    // for bit.
    EXPECT_EQ (picture(), first);

    preview.setSize (892, 100);
    const auto a = pixeltest::snapshot (preview);
    const auto b = pixeltest::snapshot (preview);
    // Every third pixel in both directions is compared between two snapshots of the same state.
    for (int y = 0; y < 100; y += 3)
        for (int x = 0; x < 892; x += 3)
            ASSERT_EQ (a.getPixelAt (x, y), b.getPixelAt (x, y)) << x << ", " << y;
}

TEST_F (WaveformPreview, PeakIsAlwaysNinetyFivePercent)
{
    const std::tuple<float, float, float, float> cases[] = {
        // voices, detune, mix, shape
        { 7.0f, 25.0f, 100.0f, 0.0f },
        { 24.0f, 100.0f, 100.0f, 0.0f },
        { 24.0f, 100.0f, 100.0f, 100.0f },
        { 12.0f, 0.0f, 0.0f, 50.0f },
        { 9.0f, 60.0f, 30.0f, 20.0f },
    };
    for (const auto& [voices, detune, mix, shape] : cases)
    {
        testutils::setRaw (processor, id::voices, voices);
        testutils::setRaw (processor, id::detune, detune);
        testutils::setRaw (processor, id::mix, mix);
        testutils::setRaw (processor, id::oscShape, shape);
        const auto buffer = picture();
        // Whatever the voices, detune, mix and shape, the largest magnitude is scaled to 0.95
        // within 1.0e-5.
        EXPECT_NEAR (peakOf (buffer), 0.95f, 1.0e-5f) << voices << " voices, detune " << detune << ", mix " << mix;
    }
}

TEST_F (WaveformPreview, MixAtZeroOrDetuneAtZeroDrawsOneOscillator)
{
    const std::tuple<const char*, float, float, float> cases[] = {
        // what, mix, detune, shape
        { "mix 0 saw", 0.0f, 80.0f, 0.0f },
        { "mix 0 square", 0.0f, 80.0f, 100.0f },
        { "mix 0 blend", 0.0f, 50.0f, 40.0f },
        { "detune 0 saw", 100.0f, 0.0f, 0.0f },
        { "detune 0 square", 70.0f, 0.0f, 100.0f },
    };
    for (const auto& [what, mix, detune, shape] : cases)
        for (float voices : { 7.0f, 13.0f, 23.0f }) // odd: the centre saw sits at the centre pitch
        {
            testutils::setRaw (processor, id::voices, voices);
            testutils::setRaw (processor, id::mix, mix);
            testutils::setRaw (processor, id::detune, detune);
            testutils::setRaw (processor, id::oscShape, shape);
            // The single-oscillator reference uses shape as a 0 to 1 fraction, hence the division
            // by 100.
            EXPECT_LT (largestDifference (picture(), singleOscillator (shape / 100.0f)), 1.0e-4f)
                << what << ", " << voices << " voices";
        }
}

TEST_F (WaveformPreview, FollowsTheStackSettings)
{
    testutils::setRaw (processor, id::voices, 12.0f);
    testutils::setRaw (processor, id::detune, 60.0f);
    testutils::setRaw (processor, id::mix, 70.0f);
    const auto reference = picture();

    const std::pair<const char*, float> changes[] = {
        { id::voices, 20.0f }, { id::detune, 30.0f }, { id::detuneCurve, 90.0f },
        { id::mix, 20.0f },    { id::mode, 2.0f },    { id::oscShape, 50.0f },
    };
    for (const auto& [parameterId, value] : changes)
    {
        // Each change is undone before the next, so every parameter is judged alone against the
        // reference.
        const float before = testutils::getRaw (processor, parameterId);
        testutils::setRaw (processor, parameterId, value);
        EXPECT_GT (largestDifference (picture(), reference), 0.01f) << parameterId << " does not show";
        testutils::setRaw (processor, parameterId, before);
    }
}

TEST_F (WaveformPreview, IgnoresEverythingThatDoesNotShapeTheStack)
{
    testutils::setRaw (processor, id::voices, 15.0f);
    testutils::setRaw (processor, id::detune, 70.0f);
    const auto reference = picture();

    const std::pair<const char*, float> changes[] = {
        { id::drift, 100.0f },          { id::phase, 0.0f },           { id::width, -100.0f },
        { id::subLevel, 100.0f },       { id::filterType, 0.0f },      { id::filterCutoff, 500.0f },
        { id::filterKeytrack, 0.0f },   { id::filterResonance, 90.0f }, { id::filterEnvAmount, -70.0f },
        { id::ampAttack, 3.0f },        { id::ampDecay, 2.0f },        { id::ampSustain, 10.0f },
        { id::ampRelease, 6.0f },       { id::lfoRate, 9.0f },         { id::lfoDepth, 100.0f },
        { id::lfoWaveform, 3.0f },      { id::lfoDestination, 0.0f },  { id::tilt, 80.0f },
        { id::outputGain, 10.0f },
    };
    for (const auto& [parameterId, value] : changes)
    {
        // Changes are not undone here, so they pile up; the picture must still match the reference
        // after all of them together.
        testutils::setRaw (processor, parameterId, value);
        EXPECT_EQ (picture(), reference) << parameterId << " changed the picture";
    }
}

TEST_F (WaveformPreview, ModeSetsOnlyTheDetuneDepth)
{
    // Massive detunes up to 70 cents, Swarm 40, Classic 50: equal depths give equal pictures.
    testutils::setRaw (processor, id::voices, 16.0f);
    testutils::setRaw (processor, id::detuneCurve, 30.0f);
    // Each case pairs a mode and detune with the Classic detune of equal depth, using the depths
    // given above. Mode 1 at 50 % matches Classic at 70 %: 0.5 x 70 = 0.7 x 50 = 35 cents.
    const std::tuple<float, float, float> cases[] = {
        // mode, detune, Classic detune with the same depth
        { 1.0f, 50.0f, 70.0f },
        { 2.0f, 100.0f, 80.0f },
        { 1.0f, 0.0f, 0.0f },
    };
    for (const auto& [mode, detune, classicDetune] : cases)
    {
        testutils::setRaw (processor, id::mode, mode);
        testutils::setRaw (processor, id::detune, detune);
        const auto picture1 = picture();
        testutils::setRaw (processor, id::mode, 0.0f);
        testutils::setRaw (processor, id::detune, classicDetune);
        EXPECT_LT (largestDifference (picture1, picture()), 1.0e-3f) << "mode " << mode;
    }
}

TEST_F (WaveformPreview, APaintAfterAChangeShowsTheNewPicture)
{
    // Paints keep what they painted for the next one; a change must still show at once.
    preview.setSize (892, 100);
    testutils::setRaw (processor, id::voices, 9.0f);
    const auto before = pixeltest::snapshot (preview);

    testutils::setRaw (processor, id::voices, 21.0f);
    testutils::setRaw (processor, id::detune, 90.0f);
    const auto after = pixeltest::snapshot (preview);
    int changed = 0;
    for (int y = 10; y < 90; ++y)
        for (int x = 10; x < 882; ++x)
            changed += before.getPixelAt (x, y) != after.getPixelAt (x, y) ? 1 : 0;
    // Within a 10 px margin, more than 1000 pixels must differ after the change.
    EXPECT_GT (changed, 1000);

    testutils::setRaw (processor, id::voices, 9.0f);
    testutils::setRaw (processor, id::detune, 25.0f);
    const auto again = pixeltest::snapshot (preview);
    // Going back to the first settings must reproduce the first image exactly, so no part of the
    // earlier paint is left stale.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 892; ++x)
            ASSERT_EQ (again.getPixelAt (x, y), before.getPixelAt (x, y)) << x << ", " << y;

    // A new size is painted at that size.
    preview.setSize (400, 80);
    const auto smaller = pixeltest::snapshot (preview);
    // After resizing, the right edge at x 399 shows the light border and the top near y 2 shows
    // the deepest background.
    EXPECT_TRUE (pixeltest::pixelNear (smaller, 399, 40, Palette::borderLight, 3));
    EXPECT_TRUE (pixeltest::pixelNear (smaller, 200, 2, Palette::bgDeepest, 1));
}

// A component that paints one plain colour behind the preview.
struct Backdrop : juce::Component
{
    juce::Colour colour;
    void paint (juce::Graphics& g) override { g.fillAll (colour); }
};

TEST_F (WaveformPreview, OnlyTheRoundedCornersShowWhatLiesBehindIt)
{
    Backdrop backdrop;
    backdrop.setSize (892, 100);
    backdrop.addAndMakeVisible (preview);
    preview.setBounds (backdrop.getLocalBounds());

    std::vector<juce::Image> images;
    for (auto colour : { juce::Colours::red, juce::Colours::blue })
    {
        backdrop.colour = colour;
        images.push_back (pixeltest::snapshot (backdrop));
        // The four extreme corner pixels must be exactly the backdrop colour, so the preview
        // leaves them unpainted.
        for (auto [x, y] : { std::pair { 0, 0 }, std::pair { 891, 0 }, std::pair { 0, 99 }, std::pair { 891, 99 } })
            EXPECT_TRUE (pixeltest::pixelNear (images.back(), x, y, colour, 0)) << "corner " << x << ", " << y;
    }

    // The two pictures differ in each 10 x 10 corner square and nowhere else.
    std::map<std::pair<int, int>, int> differingPerCorner;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 892; ++x)
        {
            if (images[0].getPixelAt (x, y) == images[1].getPixelAt (x, y))
                continue;
            // Any difference between the two backdrops must fall in one of the four 10 x 10 corner
            // squares.
            const bool inCornerSquare = (x < 10 || x >= 882) && (y < 10 || y >= 90);
            ASSERT_TRUE (inCornerSquare) << "the backdrop shows at " << x << ", " << y;
            // The key is the corner: 0 or 1 for left or right, then 0 or 1 for top or bottom.
            ++differingPerCorner[{ x < 10 ? 0 : 1, y < 10 ? 0 : 1 }];
        }
    // All four corners must differ, each in more than 10 pixels.
    ASSERT_EQ (differingPerCorner.size(), 4u);
    for (const auto& [corner, count] : differingPerCorner)
        EXPECT_GT (count, 10) << "corner " << corner.first << ", " << corner.second;
}

TEST_F (WaveformPreview, AskedForNoRepaintWhileItCannotBeSeen)
{
    // Counts the repaints that reach the component behind the preview.
    struct RepaintCounter : juce::CachedComponentImage
    {
        int* count;
        explicit RepaintCounter (int* c) : count (c) {}
        void paint (juce::Graphics&) override {}
        // The increment always gives a positive result, so each call counts one repaint and
        // reports success.
        bool invalidateAll() override { return ++*count > 0; }
        bool invalidate (const juce::Rectangle<int>&) override { return ++*count > 0; }
        void releaseResources() override {}
    };

    int repaints = 0;
    juce::Component parent;
    parent.setSize (892, 100);
    parent.setVisible (true);
    parent.setCachedComponentImage (new RepaintCounter (&repaints));
    parent.addAndMakeVisible (preview);
    preview.setBounds (parent.getLocalBounds());
    // The count is reset so that only repaints asked for after setup are counted.
    repaints = 0;

    // Not on the screen at all (as in a minimised window): the timer asks for nothing.
    ASSERT_FALSE (preview.isShowing());
    for (int tick = 0; tick < 40; ++tick)
        preview.timerCallback();
    EXPECT_EQ (repaints, 0);

    preview.repaint();
    // A direct repaint does reach the counter, so the zero above comes from the preview holding
    // back rather than from a counter that sees nothing.
    EXPECT_GT (repaints, 0) << "the counter does not see repaints";
    parent.setCachedComponentImage (nullptr);
}

TEST_F (WaveformPreview, RunsItsOwnRepaintTimerAndSurvivesTinySizes)
{
    EXPECT_TRUE (preview.isTimerRunning());
    EXPECT_EQ (preview.getTimerInterval(), 33);
    // Not opaque, since its rounded corners let the backdrop show through.
    EXPECT_FALSE (preview.isOpaque());

    // Tiny and very thin sizes, down to 1 x 1, are painted with no assertions; the case passes as
    // long as painting completes.
    for (auto [w, h] : { std::pair { 20, 20 }, std::pair { 1, 1 }, std::pair { 15, 100 }, std::pair { 300, 5 } })
    {
        preview.setSize (w, h);
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        preview.paintEntireComponent (g, false);
    }
}
} // namespace
