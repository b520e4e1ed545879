/*
 * Builds the 40 built-in presets as one vector in bank order: eight bass entries, then eight each
 * of pad, lead, pluck and fx. A preset's bank index is therefore its position here, and each
 * category holds a run of eight indices (bass 0 to 7, pad 8 to 15, and so on). Each entry hands
 * makeFactoryPreset a category, a display name and a brace list that fills PresetSettings field by
 * field, in the column order given below. Values stay in each parameter's own units;
 * applyFactoryPreset converts them to normalised form when it writes them.
 */
#include "presets/FactoryPresetBank.h"

namespace
{
// Category indices, as the editor's category buttons number them.
constexpr int bass = 0, pad = 1, lead = 2, pluck = 3, fx = 4;

// Choice indices of the four choice parameters.
constexpr int classic = 0, massive = 1, swarm = 2;
// Filter type indices follow the order of the Filter Type choices in the parameter layout
// (Lowpass, Bandpass, Highpass); reordering either side would give presets the wrong filter
// without any error.
constexpr int lowpass = 0, bandpass = 1, highpass = 2;
// LFO waveform indices, in the same order as the layout's LFO Waveform choices; they fill
// PresetSettings' int fields and are cast to float when the preset is built.
constexpr int sine = 0, triangle = 1, square = 2, sampleAndHold = 3;
// LFO destination indices, matching the layout's Pitch, Filter, Pan, Amp choices.
constexpr int toPitch = 0, toFilter = 1, toPan = 2, toAmp = 3;
} // namespace

// Columns of each entry, in parameter order:
//   voices, detune %, curve %, phase %, mix %, width %, drift %, tilt %, mode, osc shape %, sub %,
//   filter type, cutoff Hz, key track %, resonance %, filter env %,
//   attack s, decay s, sustain %, release s, LFO rate Hz, LFO depth %, LFO waveform, LFO destination,
//   output dB
std::vector<FactoryPreset> buildFactoryPresetBank()
{
    std::vector<FactoryPreset> bank;
    // Sized for the 40 entries below; any further entry only costs a reallocation, since push_back
    // still grows the vector.
    bank.reserve (40);

    // Traced through readParamSnapshot: phase 10 gives phaseLock 1 - 0.1 = 0.9, and curve 40 gives
    // a detune exponent of 2^(1 - 0.8), about 1.15. Tilt -25 becomes -0.25, which the output stage
    // turns into a +1.5 dB low shelf and a -1.5 dB high shelf.
    bank.push_back (makeFactoryPreset (bass, "Lumivox Bass",
        { 9, 20, 40, 10, 100, 30, 5, -25, classic, 0, 60,
          lowpass, 5000, 80, 10, 20,
          0.001f, 0.08f, 70, 0.15f, 1, 0, sine, toPitch, -6 }));
    // Voices 7 is the lowest value the Voices parameter accepts, and processBlock clamps the
    // unison target to the same 7..24 bounds.
    bank.push_back (makeFactoryPreset (bass, "Sub Warrior",
        { 7, 10, 60, 0, 90, 15, 3, -35, classic, 0, 90,
          lowpass, 2500, 90, 5, 0,
          0.001f, 0.05f, 80, 0.1f, 1, 0, sine, toPitch, -4 }));
    bank.push_back (makeFactoryPreset (bass, "Reese Growler",
        { 14, 45, 30, 70, 100, 50, 30, -10, swarm, 10, 30,
          lowpass, 1200, 50, 35, 15,
          0.01f, 0.3f, 75, 0.4f, 0.4f, 25, triangle, toFilter, -8 }));
    // Square LFO to the filter at 3.5 Hz, one cycle about 0.29 s, at depth 60 % over a 900 Hz
    // cutoff.
    bank.push_back (makeFactoryPreset (bass, "Wobble Root",
        { 10, 25, 50, 40, 100, 25, 10, -15, classic, 20, 50,
          lowpass, 900, 30, 55, 40,
          0.005f, 0.2f, 80, 0.2f, 3.5f, 60, square, toFilter, -7 }));
    bank.push_back (makeFactoryPreset (bass, "Tight Techno Bass",
        { 8, 12, 55, 0, 100, 10, 2, -20, classic, 0, 40,
          lowpass, 3500, 70, 15, 10,
          0.001f, 0.05f, 60, 0.08f, 1, 0, sine, toPitch, -5 }));
    bank.push_back (makeFactoryPreset (bass, "Analog Fat Bass",
        { 11, 28, 45, 50, 100, 35, 20, -15, massive, 5, 45,
          lowpass, 4000, 65, 20, 15,
          0.003f, 0.15f, 75, 0.25f, 2, 5, sine, toPitch, -6 }));
    bank.push_back (makeFactoryPreset (bass, "Detuned Monster",
        { 18, 65, 35, 60, 100, 45, 25, -10, massive, 15, 35,
          lowpass, 2200, 55, 30, 20,
          0.005f, 0.2f, 80, 0.3f, 1.5f, 10, sine, toPitch, -8 }));
    bank.push_back (makeFactoryPreset (bass, "Deep Foundation",
        { 7, 8, 60, 0, 85, 10, 3, -30, classic, 0, 100,
          lowpass, 1800, 90, 5, 0,
          0.002f, 0.1f, 90, 0.3f, 0.5f, 0, sine, toPitch, -5 }));

    // First pad, bank index 8. The pads share long attacks and releases, here 1.2 s and 2.5 s,
    // against the millisecond attacks of the bass entries.
    bank.push_back (makeFactoryPreset (pad, "Wide Pad",
        { 20, 55, 70, 90, 90, 100, 35, 0, swarm, 0, 10,
          lowpass, 3000, 40, 10, 0,
          1.2f, 0.8f, 80, 2.5f, 0.3f, 40, triangle, toFilter, -10 }));
    bank.push_back (makeFactoryPreset (pad, "Warm Analog Pad",
        { 14, 35, 50, 70, 90, 80, 20, -10, classic, 0, 20,
          lowpass, 2500, 50, 15, 10,
          0.8f, 0.6f, 85, 2, 0.4f, 20, sine, toFilter, -9 }));
    // Positive tilt 25 gives the opposite shelves to the bass entries: -1.5 dB below the 1 kHz
    // corner and +1.5 dB above it, within the ±6 dB tilt range.
    bank.push_back (makeFactoryPreset (pad, "Shimmer Cloud",
        { 24, 70, 80, 100, 85, 100, 45, 25, swarm, 30, 0,
          lowpass, 6000, 30, 20, 0,
          1.5f, 1, 75, 3.5f, 0.6f, 55, sine, toPan, -11 }));
    bank.push_back (makeFactoryPreset (pad, "Glacier Drift",
        { 20, 60, 65, 95, 90, 90, 50, 10, swarm, 0, 5,
          lowpass, 2000, 35, 15, 5,
          2, 1.2f, 85, 4, 0.2f, 45, triangle, toFilter, -11 }));
    bank.push_back (makeFactoryPreset (pad, "Evolving Swarm",
        { 24, 75, 55, 100, 95, 95, 60, 5, swarm, 10, 10,
          lowpass, 3500, 45, 25, 15,
          1, 0.9f, 80, 3, 0.35f, 65, sampleAndHold, toFilter, -10 }));
    bank.push_back (makeFactoryPreset (pad, "Velvet Strings",
        { 16, 40, 50, 60, 90, 75, 15, 15, classic, 0, 10,
          lowpass, 4500, 55, 10, 5,
          0.6f, 0.5f, 88, 1.8f, 3, 8, sine, toPitch, -9 }));
    bank.push_back (makeFactoryPreset (pad, "Ambient Horizon",
        { 18, 50, 60, 85, 88, 100, 40, -5, massive, 0, 15,
          lowpass, 1800, 25, 10, 0,
          2.5f, 1.5f, 90, 5, 0.15f, 30, sine, toFilter, -12 }));
    bank.push_back (makeFactoryPreset (pad, "Dreamscape",
        { 22, 65, 70, 100, 92, 100, 55, 20, swarm, 20, 0,
          lowpass, 5000, 30, 15, 10,
          1.8f, 1, 82, 4.5f, 0.25f, 50, triangle, toPan, -11 }));

    // Most leads use the highpass filter (index 2) with a low cutoff such as 200 Hz, whereas the
    // bass and pad entries all use lowpass.
    bank.push_back (makeFactoryPreset (lead, "Trance Lead",
        { 10, 35, 60, 30, 100, 80, 10, 20, classic, 15, 0,
          highpass, 200, 70, 15, 0,
          0.003f, 0.15f, 90, 0.3f, 5, 10, sine, toPitch, -8 }));
    bank.push_back (makeFactoryPreset (lead, "Anthem Lead",
        { 16, 45, 55, 40, 100, 90, 15, 25, massive, 10, 5,
          highpass, 300, 75, 20, 5,
          0.005f, 0.2f, 88, 0.4f, 4, 15, sine, toPitch, -8 }));
    bank.push_back (makeFactoryPreset (lead, "Screech Lead",
        { 20, 70, 30, 60, 100, 85, 25, 40, massive, 45, 0,
          bandpass, 2500, 60, 60, 30,
          0.002f, 0.1f, 95, 0.15f, 7, 20, square, toFilter, -9 }));
    bank.push_back (makeFactoryPreset (lead, "Vintage Poly Lead",
        { 8, 20, 50, 50, 95, 60, 20, 5, classic, 0, 0,
          lowpass, 4000, 50, 15, 10,
          0.02f, 0.25f, 80, 0.5f, 5.5f, 12, sine, toPitch, -8 }));
    bank.push_back (makeFactoryPreset (lead, "Festival Lead",
        { 24, 60, 45, 50, 100, 100, 20, 30, massive, 20, 10,
          highpass, 400, 65, 25, 10,
          0.003f, 0.18f, 92, 0.35f, 6, 18, sine, toPitch, -9 }));
    bank.push_back (makeFactoryPreset (lead, "Supersaw Stab Lead",
        { 14, 40, 50, 30, 100, 70, 10, 15, classic, 5, 0,
          highpass, 250, 70, 10, 25,
          0.001f, 0.1f, 60, 0.15f, 1, 0, sine, toPitch, -8 }));
    bank.push_back (makeFactoryPreset (lead, "Euphoric Lead",
        { 18, 50, 60, 45, 100, 95, 18, 25, swarm, 15, 5,
          highpass, 350, 60, 20, 5,
          0.004f, 0.2f, 88, 0.45f, 4.5f, 20, sine, toPitch, -9 }));
    bank.push_back (makeFactoryPreset (lead, "Cutting Edge Lead",
        { 20, 55, 25, 55, 100, 80, 15, 35, massive, 50, 0,
          bandpass, 3000, 55, 45, 20,
          0.002f, 0.12f, 90, 0.25f, 6.5f, 15, square, toFilter, -9 }));

    // First pluck, bank index 24. The plucks keep sustain between 0 and 20 %, against 75 to 90 %
    // for the pads, and pair it with short decays such as 0.15 s.
    bank.push_back (makeFactoryPreset (pluck, "Crystal Pluck",
        { 10, 20, 55, 40, 95, 70, 10, 25, classic, 10, 0,
          lowpass, 3500, 60, 25, 45,
          0.001f, 0.15f, 10, 0.2f, 1, 0, sine, toPitch, -8 }));
    bank.push_back (makeFactoryPreset (pluck, "Trance Pluck",
        { 12, 30, 50, 35, 100, 75, 12, 20, classic, 5, 0,
          lowpass, 3000, 65, 20, 40,
          0.001f, 0.12f, 5, 0.18f, 1, 0, sine, toPitch, -7 }));
    bank.push_back (makeFactoryPreset (pluck, "Analog Pluck",
        { 8, 15, 55, 30, 90, 55, 15, 10, classic, 0, 10,
          lowpass, 2500, 55, 15, 35,
          0.002f, 0.2f, 15, 0.25f, 1, 0, sine, toPitch, -7 }));
    bank.push_back (makeFactoryPreset (pluck, "Glass Bell Pluck",
        { 16, 40, 65, 50, 90, 85, 18, 35, massive, 25, 0,
          lowpass, 6000, 50, 30, 50,
          0.001f, 0.3f, 8, 0.4f, 2, 5, sine, toPitch, -9 }));
    // An attack of 0.0008 s sits just above the layout's 0.0005 s minimum. Sustain 0 is valid
    // because the sustain range starts at 0 %.
    bank.push_back (makeFactoryPreset (pluck, "Staccato Pluck",
        { 9, 18, 50, 20, 100, 50, 8, 15, classic, 0, 0,
          lowpass, 3200, 60, 18, 35,
          0.0008f, 0.08f, 0, 0.1f, 1, 0, sine, toPitch, -7 }));
    bank.push_back (makeFactoryPreset (pluck, "Arp Pluck",
        { 11, 25, 50, 35, 95, 65, 10, 15, classic, 10, 0,
          lowpass, 2800, 60, 20, 40,
          0.001f, 0.1f, 5, 0.15f, 1, 0, sine, toPitch, -7 }));
    bank.push_back (makeFactoryPreset (pluck, "Soft Pluck",
        { 8, 12, 45, 25, 85, 45, 8, 0, classic, 0, 5,
          lowpass, 2200, 45, 10, 25,
          0.005f, 0.25f, 20, 0.35f, 1, 0, sine, toPitch, -7 }));
    bank.push_back (makeFactoryPreset (pluck, "Metallic Pluck",
        { 18, 55, 30, 60, 95, 80, 20, 40, massive, 55, 0,
          bandpass, 4000, 50, 55, 45,
          0.001f, 0.18f, 10, 0.2f, 1, 0, sine, toPitch, -9 }));

    // First fx entry, bank index 32: a bandpass at 800 Hz with resonance 70 % and a filter
    // envelope of 60 %.
    bank.push_back (makeFactoryPreset (fx, "Hardstyle Screamer",
        { 24, 80, 85, 100, 100, 90, 20, 35, massive, 40, 30,
          bandpass, 800, 50, 70, 60,
          0.001f, 0.1f, 90, 0.05f, 6, 50, square, toFilter, -9 }));
    // Attack 3 s with sustain 100 % and a filter envelope of 90 %, starting from a 300 Hz cutoff.
    bank.push_back (makeFactoryPreset (fx, "Riser Sweep",
        { 20, 60, 70, 100, 100, 100, 40, 20, swarm, 20, 0,
          lowpass, 300, 10, 40, 90,
          3, 2, 100, 1, 0.1f, 0, sine, toPitch, -6 }));
    // A filter envelope of -60 is valid because Filter Env is a bipolar -100..100 % parameter; it
    // reaches readParamSnapshot as envAmount -0.6. An attack of 0.0005 s is the layout's minimum.
    bank.push_back (makeFactoryPreset (fx, "Impact Hit",
        { 24, 90, 20, 100, 100, 100, 10, 10, massive, 30, 50,
          lowpass, 8000, 20, 20, -60,
          0.0005f, 0.5f, 0, 0.3f, 1, 0, sine, toPitch, -5 }));
    bank.push_back (makeFactoryPreset (fx, "Noise Wash",
        { 24, 100, 90, 100, 100, 100, 80, 0, swarm, 60, 0,
          bandpass, 5000, 20, 50, 0,
          2, 1.5f, 100, 3, 0.5f, 70, sampleAndHold, toPan, -11 }));
    bank.push_back (makeFactoryPreset (fx, "Alien Drone",
        { 16, 70, 40, 90, 100, 90, 70, -10, swarm, 35, 20,
          bandpass, 600, 15, 65, 30,
          3.5f, 2, 100, 4, 0.2f, 80, sampleAndHold, toPitch, -10 }));
    bank.push_back (makeFactoryPreset (fx, "Siren FX",
        { 12, 50, 50, 60, 100, 80, 15, 20, classic, 30, 0,
          bandpass, 1500, 30, 75, 0,
          0.5f, 0.5f, 100, 1, 3, 90, triangle, toPitch, -8 }));
    bank.push_back (makeFactoryPreset (fx, "Chaos Swarm",
        { 24, 95, 15, 100, 100, 100, 95, 5, swarm, 50, 10,
          bandpass, 2000, 25, 60, 40,
          1, 1, 100, 2, 1.5f, 85, sampleAndHold, toPan, -10 }));
    // LFO depth 100 % to the filter at 0.15 Hz, one cycle about 6.7 s, over a 200 Hz cutoff.
    bank.push_back (makeFactoryPreset (fx, "Filter Sweep FX",
        { 18, 45, 50, 70, 100, 85, 25, 10, massive, 20, 0,
          lowpass, 200, 10, 55, 0,
          0.5f, 0.5f, 100, 1.5f, 0.15f, 100, sine, toFilter, -8 }));

    // Returned by value; getFactoryPresets keeps the result in a function-local static, so this
    // runs once per process.
    return bank;
}
