/*
 * Each sweep fills an input array, makes one blockmath call over the whole array, then compares
 * every element with std::pow, std::sin or std::tan. The fixture skips all three sweeps when
 * SawStack::vectorAvailable() is false.
 */
#include "engine/BlockMath.h"
#include "engine/SawStack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// The vectorised curves against the C library's functions over sweeps of their inputs: within
// 0.01 cent for pitch, with no bias that would add up in a phase, and within 1e-5 for the
// LFO's sine and the filter's coefficients.
namespace
{
class BlockMathSweep : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP in SetUp marks the test as skipped, and its body does not run.
        if (! SawStack::vectorAvailable())
            GTEST_SKIP() << "no AVX2 on this processor: the curves are the C library's own";
    }
};

TEST_F (BlockMathSweep, PitchRatiosStayWithinAHundredthOfACentWithoutBias)
{
    const int n = 600001;
    std::vector<float> cents ((size_t) n), ratios ((size_t) n);
    for (int i = 0; i < n; ++i)
        cents[(size_t) i] = -300.0f + 600.0f * (float) i / (float) (n - 1);
    blockmath::pitchRatios (cents.data(), ratios.data(), n);

    double worstCents = 0.0, sumRelative = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double formula = std::pow (2.0f, cents[(size_t) i] / 1200.0f);
        const double relative = ratios[(size_t) i] / formula - 1.0;
        // The relative error is turned into cents. A ratio off by 1e-7 gives log2(1 + 1e-7) ×
        // 1200, about 1.7e-4 cent.
        worstCents = std::max (worstCents, std::abs (std::log2 (1.0 + relative) * 1200.0));
        sumRelative += relative;
    }
    EXPECT_LT (worstCents, 0.01);
    EXPECT_LT (worstCents, 0.001); // in fact a few units in the last place
    // The signed errors are summed, so errors of both signs cancel and only a steady offset
    // remains in the mean.
    EXPECT_LT (std::abs (sumRelative / n), 2.0e-8) << "a bias would add up in the phase";
}

TEST_F (BlockMathSweep, LfoSineStaysWithin1e5)
{
    const int n = 100003;
    std::vector<float> phase ((size_t) n), sine ((size_t) n);
    for (int i = 0; i < n; ++i)
        phase[(size_t) i] = std::nextafter ((float) i / (float) (n - 1), 0.0f); // [0, 1)
    blockmath::sineOfPhase (phase.data(), sine.data(), n);

    for (int i = 0; i < n; ++i)
        ASSERT_NEAR (sine[(size_t) i], std::sin (2.0f * 3.14159265358979323846f * phase[(size_t) i]), 1.0e-5f) << phase[(size_t) i];
}

TEST_F (BlockMathSweep, FilterCoefficientsStayWithin1e5Relative)
{
    for (const double rate : { 22050.0, 48000.0, 192000.0 })
    {
        for (const float R2 : { 2.0f, 1.0f / 9.0f })
        {
            const int n = 20001;
            std::vector<float> cutoff ((size_t) n), g ((size_t) n), h ((size_t) n);
            for (int i = 0; i < n; ++i)
                cutoff[(size_t) i] = 20.0f + ((float) (0.45 * rate) - 20.0f) * (float) i / (float) (n - 1);
            blockmath::filterCoefficients (cutoff.data(), rate, R2, g.data(), h.data(), n);

            for (int i = 0; i < n; ++i)
            {
                // The reference g is rounded to float, as the routine's output is, and the
                // reference h is built from that rounded g.
                const double formulaG = (float) std::tan (3.141592653589793238 * cutoff[(size_t) i] / rate);
                const double formulaH = (float) (1.0 / (1.0 + (double) (R2 * (float) formulaG) + formulaG * formulaG));
                ASSERT_NEAR (g[(size_t) i] / formulaG, 1.0, 1.0e-5) << cutoff[(size_t) i] << " Hz at " << rate;
                ASSERT_NEAR (h[(size_t) i] / formulaH, 1.0, 1.0e-5) << cutoff[(size_t) i] << " Hz at " << rate;
            }
        }
    }
}
} // namespace
