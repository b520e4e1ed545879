#include "processor/PluginProcessor.h"

#include <cmath>

namespace
{
using ArrayCoefficients = juce::dsp::IIR::ArrayCoefficients<float>;

constexpr float tiltCornerHz = 1000.0f;
constexpr float tiltQ = 0.707f;
constexpr float tiltRangeDb = 6.0f;
} // namespace

void LumivoxAudioProcessor::initialiseTiltFilters()
{
    // Flat second-order coefficients from the start: the filters then never change order, so
    // a later coefficient update never makes them reallocate their state on the audio thread.
    for (auto* filter : { &tiltLowShelfL, &tiltLowShelfR, &tiltHighShelfL, &tiltHighShelfR })
    {
        filter->coefficients = new juce::dsp::IIR::Coefficients<float> (1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
        filter->reset();
    }
}

void LumivoxAudioProcessor::updateTilt (float tiltFraction)
{
    if (std::abs (tiltFraction - lastTilt) < 0.001f)
        return;

    lastTilt = tiltFraction;

    const auto low = ArrayCoefficients::makeLowShelf (currentSampleRate, tiltCornerHz, tiltQ,
                                                      juce::Decibels::decibelsToGain (-tiltRangeDb * tiltFraction));
    const auto high = ArrayCoefficients::makeHighShelf (currentSampleRate, tiltCornerHz, tiltQ,
                                                        juce::Decibels::decibelsToGain (tiltRangeDb * tiltFraction));

    // Written into the coefficient objects the filters already own: no allocation, and the
    // filters keep their state, so a tilt move does not click.
    *tiltLowShelfL.coefficients = low;
    *tiltLowShelfR.coefficients = low;
    *tiltHighShelfL.coefficients = high;
    *tiltHighShelfR.coefficients = high;
}

void LumivoxAudioProcessor::prepareOutputStage()
{
    for (auto* filter : { &tiltLowShelfL, &tiltLowShelfR, &tiltHighShelfL, &tiltHighShelfR })
        filter->reset();

    lastTilt = std::numeric_limits<float>::quiet_NaN();
    updateTilt (tiltParam->load() / 100.0f);

    outputGainSmoothed.reset (currentSampleRate, 0.03);
    outputGainSmoothed.setCurrentAndTargetValue (juce::Decibels::decibelsToGain (outputGainParam->load()));
}

void LumivoxAudioProcessor::applyOutputStage (float* left, float* right, int numSamples) noexcept
{
    for (int j = 0; j < numSamples; ++j)
    {
        const float l = tiltHighShelfL.processSample (tiltLowShelfL.processSample (left[j]));
        const float r = tiltHighShelfR.processSample (tiltLowShelfR.processSample (right[j]));
        const float g = outputGainSmoothed.getNextValue();
        left[j] = g * l;
        right[j] = g * r;
    }
}
