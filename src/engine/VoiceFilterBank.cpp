/*
 * Filters the used slots one at a time, sample by sample, and adds each amplitude-scaled output
 * into the output. This route runs only when the vector code is unavailable.
 */
#include "engine/VoiceFilterBank.h"

#include "engine/SawStack.h"

namespace filterbank
{
void run (const Run& r, float* left, float* right, int m) noexcept
{
    if (SawStack::vectorAvailable())
        return detail::runVector (r, left, right, m);

    for (int slot = 0; slot < r.used; ++slot)
    {
        for (int j = 0; j < m; ++j)
        {
            // Control values are interleaved by slot, while each slot's sources are contiguous.
            const auto i = (size_t) (j * slots + slot);
            const FilterCoefficients c { r.g[i], r.R2, r.h[i] };
            const float yL = r.filterL[slot]->process (r.sourceL[slot][j], c, r.mode);
            const float yR = r.filterR[slot]->process (r.sourceR[slot][j], c, r.mode);
            left[j] += r.amplitude[i] * yL;
            right[j] += r.amplitude[i] * yR;
        }
    }
}
} // namespace filterbank
