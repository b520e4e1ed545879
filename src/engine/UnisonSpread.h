#pragma once

// Positions of `count` unison saws between -1 and +1, bent by `exponent` (above 1 pulls the
// inner saws toward the centre, below 1 pushes them out). Fills out[0 .. count-1] only.
void computeSpread (int count, float exponent, float* out);
