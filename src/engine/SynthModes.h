#pragma once

// What each synthesis mode does to the saw stack: how far it detunes, how the saws fan out
// across the stereo field, and how strongly each saw wanders in pitch and (Swarm only) in pan.
struct ModeLaws
{
    float maxDetuneCents;
    float panCurveExponent;
    float driftPitchCents;
    float driftPan;
};

inline const ModeLaws& modeLaws (int mode) noexcept
{
    static constexpr ModeLaws laws[] = {
        { 50.0f, 1.0f, 3.0f, 0.0f },   // Classic
        { 70.0f, 0.6f, 6.0f, 0.0f },   // Massive
        { 40.0f, 1.0f, 18.0f, 0.35f }, // Swarm
    };
    return laws[mode == 1 ? 1 : (mode == 2 ? 2 : 0)];
}
