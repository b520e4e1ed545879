// Built with AVX2 and FMA, and without floating-point contraction: every float operation of
// the drift and pitch path must round exactly as the plain per-saw formulas do, because its
// result feeds the phase accumulators.

#include "engine/SawStack.h"

#include "engine/VectorMath.h"

#include <cmath>

namespace
{
constexpr int lanes = 8;
constexpr int maxLanes = SawStack::maxSaws;
static_assert (maxLanes % lanes == 0, "the stack must fill whole vectors");
constexpr float twoPi = 2.0f * 3.14159265358979323846f;
constexpr float halfPi = 3.14159265358979323846f * 0.5f;

// The saws of a block, reordered so that each vector holds saws that need the same work.
struct LaneSet
{
    alignas (32) float cyclePhase[maxLanes];
    alignas (32) float wander[maxLanes];
    alignas (32) float wanderTarget[maxLanes];
    alignas (32) float increment[maxLanes];
    alignas (32) float detuneCents[maxLanes];
    alignas (32) float panPosition[maxLanes];
    alignas (32) float weight[maxLanes];
    alignas (32) double phase[maxLanes];
    int saw[maxLanes]; // index in the stack, -1 for padding
};

struct GroupContext
{
    SawStack& stack;
    LaneSet& set;
    int offset;
    float* outL;
    float* outR;
    int n;
    const float* lfoCents;
    const float* lfoPan;
};

inline __m256 select (__m256 mask, __m256 ifTrue, __m256 ifFalse) noexcept { return _mm256_blendv_ps (ifFalse, ifTrue, mask); }

// The oscillator's two-sample correction, the same cases as the scalar one, written as
// -(1 - t/dt)^2 and (1 + (t-1)/dt)^2.
inline __m256 polyBlep (__m256 t, __m256 dt, __m256 invDt) noexcept
{
    const __m256 one = _mm256_set1_ps (1.0f);
    const __m256 below = _mm256_cmp_ps (t, dt, _CMP_LT_OQ);
    const __m256 above = _mm256_cmp_ps (t, _mm256_sub_ps (one, dt), _CMP_GT_OQ);
    const __m256 a = _mm256_sub_ps (one, _mm256_mul_ps (t, invDt));
    const __m256 b = _mm256_add_ps (one, _mm256_mul_ps (_mm256_sub_ps (t, one), invDt));
    const __m256 lower = _mm256_sub_ps (_mm256_setzero_ps(), _mm256_mul_ps (a, a));
    const __m256 upper = _mm256_mul_ps (b, b);
    return select (below, lower, _mm256_and_ps (above, upper));
}

inline __m256 toFloat (__m256d lo, __m256d hi) noexcept
{
    return _mm256_insertf128_ps (_mm256_castps128_ps256 (_mm256_cvtpd_ps (lo)), _mm256_cvtpd_ps (hi), 1);
}

inline void advance (__m256d& phase, __m256d dt) noexcept
{
    const __m256d one = _mm256_set1_pd (1.0);
    phase = _mm256_add_pd (phase, dt);
    phase = _mm256_sub_pd (phase, _mm256_and_pd (_mm256_cmp_pd (phase, one, _CMP_GE_OQ), one));
    // Only a pitch above the sample rate leaves the phase at 1 or more here.
    const __m256d stillOver = _mm256_cmp_pd (phase, one, _CMP_GE_OQ);
    if (_mm256_movemask_pd (stillOver) != 0)
        phase = _mm256_blendv_pd (phase, _mm256_sub_pd (phase, _mm256_floor_pd (phase)), stillOver);
}

inline void addLanes (__m256 l, __m256 r, float& outL, float& outR) noexcept
{
    __m256 h = _mm256_hadd_ps (l, r);   // l01 l23 r01 r23 | l45 l67 r45 r67
    h = _mm256_hadd_ps (h, h);          // l0123 r0123 .. | l4567 r4567 ..
    const __m128 sum = _mm_add_ps (_mm256_castps256_ps128 (h), _mm256_extractf128_ps (h, 1));
    outL += _mm_cvtss_f32 (sum);
    outR += _mm_cvtss_f32 (_mm_shuffle_ps (sum, sum, 1));
}

// Renders one vector of saws. `moving`: the wander still moves toward its target or the
// cycle may wrap, so the drift needs its cosine every sample; otherwise the wander stands
// still for the whole run. `pitchLfo`: the LFO moves the pitch. `panPerSample`: the pan
// position changes from sample to sample.
template <bool moving, bool pitchLfo, bool panPerSample>
void renderGroup (const GroupContext& c)
{
    auto& s = c.set;
    const int o = c.offset;

    __m256 cyclePhase = _mm256_load_ps (s.cyclePhase + o);
    __m256 wander = _mm256_load_ps (s.wander + o);
    __m256 target = _mm256_load_ps (s.wanderTarget + o);
    const __m256 increment = _mm256_load_ps (s.increment + o);
    const __m256 detune = _mm256_load_ps (s.detuneCents + o);
    const __m256 panBase = _mm256_load_ps (s.panPosition + o);
    const __m256 weight = _mm256_load_ps (s.weight + o);
    __m256d phaseLo = _mm256_load_pd (s.phase + o);
    __m256d phaseHi = _mm256_load_pd (s.phase + o + 4);

    const __m256 one = _mm256_set1_ps (1.0f);
    const __m256 half = _mm256_set1_ps (0.5f);
    const __m256 driftCents = _mm256_set1_ps (c.stack.driftCents);
    const __m256 driftPan = _mm256_set1_ps (c.stack.driftPan);
    const __m256 frequency = _mm256_set1_ps (c.stack.frequency);
    const __m256 shape = _mm256_set1_ps (c.stack.oscShape);
    const __m256d invSampleRate = _mm256_set1_pd (1.0 / c.stack.sampleRate);

    auto pitchIncrement = [&] (__m256 lfoCents, __m256d& dtLo, __m256d& dtHi)
    {
        const __m256 cents = _mm256_add_ps (_mm256_add_ps (_mm256_mul_ps (wander, driftCents), detune), lfoCents);
        const __m256 ratio = vmath::viaDouble (_mm256_div_ps (cents, _mm256_set1_ps (1200.0f)), vmath::exp2Small);
        const __m256 hz = _mm256_mul_ps (ratio, frequency);
        dtLo = _mm256_mul_pd (_mm256_cvtps_pd (_mm256_castps256_ps128 (hz)), invSampleRate);
        dtHi = _mm256_mul_pd (_mm256_cvtps_pd (_mm256_extractf128_ps (hz, 1)), invSampleRate);
    };

    auto panGains = [&] (__m256 lfoPan, __m256& left, __m256& right)
    {
        __m256 pos = _mm256_add_ps (_mm256_add_ps (_mm256_mul_ps (wander, driftPan), panBase), lfoPan);
        pos = _mm256_min_ps (_mm256_max_ps (pos, _mm256_set1_ps (-1.0f)), one);
        const __m256 theta = _mm256_mul_ps (_mm256_add_ps (_mm256_mul_ps (half, pos), half), _mm256_set1_ps (halfPi));
        left = _mm256_mul_ps (weight, vmath::sinQuarter (_mm256_sub_ps (_mm256_set1_ps (halfPi), theta)));
        right = _mm256_mul_ps (weight, vmath::sinQuarter (theta));
    };

    // What stays fixed for the run.
    __m256d dtLo {}, dtHi {};
    __m256 dtf {}, invDt {};
    if constexpr (! moving && ! pitchLfo)
    {
        pitchIncrement (_mm256_setzero_ps(), dtLo, dtHi);
        dtf = toFloat (dtLo, dtHi);
        invDt = _mm256_div_ps (one, dtf);
    }
    __m256 gainL {}, gainR {};
    if constexpr (! panPerSample)
        panGains (_mm256_setzero_ps(), gainL, gainR);

    for (int j = 0; j < c.n; ++j)
    {
        cyclePhase = _mm256_add_ps (cyclePhase, increment);

        if constexpr (moving)
        {
            const __m256 wrapped = _mm256_cmp_ps (cyclePhase, one, _CMP_GE_OQ);
            if (_mm256_movemask_ps (wrapped) != 0)
            {
                alignas (32) float phases[lanes], targets[lanes];
                _mm256_store_ps (phases, cyclePhase);
                _mm256_store_ps (targets, target);
                for (int lane = 0; lane < lanes; ++lane)
                    if (phases[lane] >= 1.0f && s.saw[o + lane] >= 0)
                    {
                        phases[lane] -= 1.0f;
                        targets[lane] = c.stack.nextWanderTarget (s.saw[o + lane]);
                    }
                cyclePhase = _mm256_load_ps (phases);
                target = _mm256_load_ps (targets);
            }

            const __m256 cosine = vmath::viaDouble (_mm256_mul_ps (_mm256_set1_ps (twoPi), cyclePhase), vmath::cos0To2Pi);
            const __m256 pull = _mm256_sub_ps (half, _mm256_mul_ps (half, cosine));
            wander = _mm256_add_ps (wander, _mm256_mul_ps (_mm256_sub_ps (target, wander), pull));
        }

        if constexpr (moving || pitchLfo)
        {
            pitchIncrement (pitchLfo ? _mm256_broadcast_ss (c.lfoCents + j) : _mm256_setzero_ps(), dtLo, dtHi);
            dtf = toFloat (dtLo, dtHi);
            const __m256 estimate = _mm256_rcp_ps (dtf);
            invDt = _mm256_mul_ps (estimate, _mm256_sub_ps (_mm256_set1_ps (2.0f), _mm256_mul_ps (dtf, estimate)));
        }

        const __m256 t = toFloat (phaseLo, phaseHi);
        advance (phaseLo, dtLo);
        advance (phaseHi, dtHi);

        __m256 t2 = _mm256_add_ps (t, half);
        t2 = _mm256_sub_ps (t2, _mm256_and_ps (_mm256_cmp_ps (t2, one, _CMP_GE_OQ), one));

        const __m256 sign = select (_mm256_cmp_ps (t, half, _CMP_LT_OQ), one, _mm256_set1_ps (-1.0f));
        __m256 saw = _mm256_sub_ps (_mm256_add_ps (t, t), one);
        __m256 square = sign;

        // Most samples of most saws are far from either jump, where both corrections are 0.
        const __m256 farEnd = _mm256_sub_ps (one, dtf);
        const __m256 nearJump = _mm256_or_ps (_mm256_or_ps (_mm256_cmp_ps (t, dtf, _CMP_LT_OQ), _mm256_cmp_ps (t, farEnd, _CMP_GT_OQ)),
                                              _mm256_or_ps (_mm256_cmp_ps (t2, dtf, _CMP_LT_OQ), _mm256_cmp_ps (t2, farEnd, _CMP_GT_OQ)));
        if (_mm256_movemask_ps (nearJump) != 0)
        {
            const __m256 blep = polyBlep (t, dtf, invDt);
            saw = _mm256_sub_ps (saw, blep);
            square = _mm256_sub_ps (_mm256_add_ps (square, blep), polyBlep (t2, dtf, invDt));
        }

        const __m256 value = _mm256_add_ps (saw, _mm256_mul_ps (_mm256_sub_ps (square, saw), shape));

        if constexpr (panPerSample)
            panGains (c.lfoPan != nullptr ? _mm256_broadcast_ss (c.lfoPan + j) : _mm256_setzero_ps(), gainL, gainR);

        addLanes (_mm256_mul_ps (value, gainL), _mm256_mul_ps (value, gainR), c.outL[j], c.outR[j]);
    }

    _mm256_store_ps (s.cyclePhase + o, cyclePhase);
    _mm256_store_ps (s.wander + o, wander);
    _mm256_store_ps (s.wanderTarget + o, target);
    _mm256_store_pd (s.phase + o, phaseLo);
    _mm256_store_pd (s.phase + o + 4, phaseHi);
}

template <bool moving>
void dispatchGroup (const GroupContext& c, bool pitchLfo, bool panPerSample)
{
    if (pitchLfo)
    {
        if (panPerSample) renderGroup<moving, true, true> (c);
        else              renderGroup<moving, true, false> (c);
    }
    else
    {
        if (panPerSample) renderGroup<moving, false, true> (c);
        else              renderGroup<moving, false, false> (c);
    }
}
} // namespace

void SawStack::renderVector (float* outL, float* outR, int n, const float* lfoCents, const float* lfoPan)
{
    std::fill (outL, outL + n, 0.0f);
    std::fill (outR, outR + n, 0.0f);

    // A saw whose wander has reached its target and whose cycle cannot wrap during this run
    // keeps its pitch: it needs neither the drift cosine nor (without pitch LFO) a new ratio.
    auto isSteady = [&] (int k)
    {
        const auto i = (size_t) k;
        return wander[i] == wanderTarget[i]
            && (double) cyclePhase[i] + (double) driftIncrement[i] * (n + 2) < 1.0 - 1.0e-6;
    };

    // Moving saws first, then steady ones, padded to whole vectors only at the end: the
    // vectors that hold a moving saw take the full drift path, the rest the short one.
    LaneSet set;
    int movingCount = 0;
    {
        int order[SawStack::maxSaws], steadyCount = 0, steadySaws[SawStack::maxSaws];
        for (int k = 0; k < count; ++k)
        {
            if (isSteady (k))
                steadySaws[steadyCount++] = k;
            else
                order[movingCount++] = k;
        }
        for (int i = 0; i < steadyCount; ++i)
            order[movingCount + i] = steadySaws[i];

        for (int lane = 0; lane < maxLanes; ++lane)
        {
            const int k = lane < count ? order[lane] : -1;
            set.saw[lane] = k;
            const auto i = (size_t) std::max (k, 0);
            const bool real = k >= 0;
            set.cyclePhase[lane] = real ? cyclePhase[i] : 0.0f;
            set.wander[lane] = real ? wander[i] : 0.0f;
            set.wanderTarget[lane] = real ? wanderTarget[i] : 0.0f;
            set.increment[lane] = real ? driftIncrement[i] : 0.0f;
            set.detuneCents[lane] = real ? detuneCents[i] : 0.0f;
            set.panPosition[lane] = real ? panPosition[i] : 0.0f;
            set.weight[lane] = real ? weight[i] : 0.0f;
            set.phase[lane] = real ? phase[i] : 0.0;
        }
    }

    const int end = (count + lanes - 1) / lanes * lanes;
    const bool pitchLfo = lfoCents != nullptr;
    const bool panLfo = lfoPan != nullptr;
    for (int offset = 0; offset < end; offset += lanes)
    {
        const GroupContext context { *this, set, offset, outL, outR, n, lfoCents, lfoPan };
        if (offset < movingCount)
            dispatchGroup<true> (context, pitchLfo, panLfo || driftPan != 0.0f);
        else
            dispatchGroup<false> (context, pitchLfo, panLfo);
    }

    for (int lane = 0; lane < count; ++lane)
    {
        const auto i = (size_t) set.saw[lane];
        cyclePhase[i] = set.cyclePhase[lane];
        wander[i] = set.wander[lane];
        wanderTarget[i] = set.wanderTarget[lane];
        phase[i] = set.phase[lane];
    }

    for (int j = 0; j < n; ++j)
    {
        outL[j] *= norm;
        outR[j] *= norm;
    }
}
