/*
 * Defines the string ids of the 25 parameters, which the layout, the processor's parameter lookups
 * and the factory preset rows all use, together with their order in all.
 */
#pragma once

// The identifiers under which the 25 parameters are stored, attached and saved. They are the
// names that state files and hosts know, so they never change.
namespace ParamIDs
{
// Voices is the one integer parameter; the others are floats or choices.
inline constexpr const char* voices          = "voices";
inline constexpr const char* detune          = "detune";
inline constexpr const char* detuneCurve     = "detune_curve";
inline constexpr const char* phase           = "phase";
inline constexpr const char* mix             = "mix";
inline constexpr const char* width           = "width";
inline constexpr const char* drift           = "drift";
inline constexpr const char* tilt            = "tilt";
// Mode, filterType, lfoWaveform and lfoDestination are choice parameters; presets and snapshots
// handle them as choice indices.
inline constexpr const char* mode            = "mode";
inline constexpr const char* oscShape        = "osc_shape";
inline constexpr const char* subLevel        = "sub_level";
inline constexpr const char* filterType      = "filter_type";
inline constexpr const char* filterCutoff    = "filter_cutoff";
inline constexpr const char* filterKeytrack  = "filter_keytrack";
inline constexpr const char* filterResonance = "filter_resonance";
inline constexpr const char* filterEnvAmount = "filter_env_amount";
inline constexpr const char* ampAttack       = "amp_attack";
inline constexpr const char* ampDecay        = "amp_decay";
inline constexpr const char* ampSustain      = "amp_sustain";
inline constexpr const char* ampRelease      = "amp_release";
inline constexpr const char* lfoRate         = "lfo_rate";
inline constexpr const char* lfoDepth        = "lfo_depth";
inline constexpr const char* lfoWaveform     = "lfo_waveform";
inline constexpr const char* lfoDestination  = "lfo_destination";
inline constexpr const char* outputGain      = "output_gain";

// Fixes the size of all, so a list longer than count fails to compile. makeFactoryPreset and the
// layout each list the same 25 ids.
inline constexpr int count = 25;

// Creation order, which is also the processor's parameter index order.
inline constexpr const char* all[count] = {
    voices, detune, detuneCurve, phase, mix, width, drift, tilt, mode, oscShape, subLevel,
    filterType, filterCutoff, filterKeytrack, filterResonance, filterEnvAmount,
    ampAttack, ampDecay, ampSustain, ampRelease, lfoRate, lfoDepth, lfoWaveform, lfoDestination,
    outputGain
};
} // namespace ParamIDs
