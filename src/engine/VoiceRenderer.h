#pragma once

#include "engine/ParamSnapshot.h"
#include "engine/RandomSource.h"
#include "engine/Voice.h"

// Adds one active voice's next n samples into left and right: LFO, envelope, saw stack,
// filter, then envelope and velocity gain. `voiceIndex` picks the voice's random streams.
void renderVoice (Voice& voice, const ParamSnapshot& p, float* left, float* right, int n,
                  RandomSource& random, int voiceIndex);
