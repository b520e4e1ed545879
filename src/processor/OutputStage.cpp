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
    outputStageAtRest = true;

    lastTilt = std::numeric_limits<float>::quiet_NaN();
    updateTilt (tiltParam->load() / 100.0f);

    outputGainSmoothed.reset (currentSampleRate, 0.03);
    outputGainSmoothed.setCurrentAndTargetValue (juce::Decibels::decibelsToGain (outputGainParam->load()));
}

void LumivoxAudioProcessor::applyOutputStage (float* left, float* right, int numSamples, bool silentInput) noexcept
{
    if (silentInput && outputStageAtRest)
    {
        // Zero in, zero state: the filters would output zeros and stay at rest. Only the
        // gain ramp has to move on.
        if (outputGainSmoothed.isSmoothing())
            for (int j = 0; j < numSamples; ++j)
                outputGainSmoothed.getNextValue();
        return;
    }

    // A biquad that takes in and gives out zero for two samples running holds zero state.
    int zeroRun = 0;
    for (int j = 0; j < numSamples; ++j)
    {
        const float inL = left[j], inR = right[j];
        const float midL = tiltLowShelfL.processSample (inL);
        const float midR = tiltLowShelfR.processSample (inR);
        const float l = tiltHighShelfL.processSample (midL);
        const float r = tiltHighShelfR.processSample (midR);
        const float g = outputGainSmoothed.getNextValue();
        left[j] = g * l;
        right[j] = g * r;

        const bool allZero = inL == 0.0f && inR == 0.0f && midL == 0.0f && midR == 0.0f && l == 0.0f && r == 0.0f;
        zeroRun = allZero ? zeroRun + 1 : 0;
    }

    if (numSamples > 0)
        outputStageAtRest = zeroRun >= 2;
}
