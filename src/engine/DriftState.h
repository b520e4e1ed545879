#pragma once

// The slow pitch (and, in Swarm, pan) wander of one unison saw.
struct DriftState
{
    float rateHz = 0.1f;
    float cyclePhase = 0.0f;
    float wander = 0.0f;
    float wanderTarget = 0.0f;
};
