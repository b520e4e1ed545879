// Built with AVX2 and FMA. Eight saws share one vector; the phases stay in double precision
// and advance exactly as the per-saw formulas say.
//
// What each vector has to compute per sample depends on what moves during the block:
// - a saw's wander moves only for a while after each new drift target, so the drift's cosine
//   runs only in vectors that hold such a saw (the moving saws are put first);
// - a pitch that holds for the block gets its ratio once, from powf, exactly as the formula
//   says; only a pitch that moves every sample (a moving wander, the LFO on pitch) takes the
//   polynomial 2^x, which stays within a couple of units in the last place of powf;
// - pan gains that hold are computed once; under the LFO they turn by the LFO's angle, which
//   is the same for every saw, so each sample costs a rotation instead of a sine and a cosine.
// Each vector adds its eight saws into eight per-lane sums per sample; one transposed
// horizontal sum per eight samples then gives the stack's output.

#include "engine/SawStack.h"

#include "engine/VectorMath.h"
#include "engine/VectorOscillator.h"

#include <cmath>
#include <utility>

using namespace voscillator;

namespace
{
constexpr int lanes = 8;
constexpr int maxLanes = SawStack::maxSaws;
static_assert (maxLanes % lanes == 0, "the stack must fill whole vectors");
constexpr int span = 64; // samples per pass over the vectors: the per-lane sums stay in L1
constexpr float twoPi = 2.0f * 3.14159265358979323846f;
constexpr float halfPi = 3.14159265358979323846f * 0.5f;

// Pitches up to this fraction of the sample rate run in vectors (whose polynomial correction
// assumes a phase step below one half); only notes near the Nyquist frequency, at low sample
// rates, take the per-sample way.
constexpr double maxVectorPhaseStep = 0.45;

// How close the wander must be to its target to count as arrived.
constexpr float wanderAtRest = 1.0e-6f;

enum class Pan
{
    fixed,     // gains hold for the block
    turning,   // the LFO turns every saw's pan angle by the same amount each sample
    perSample  // the wander moves the pan (Swarm): sine and cosine every sample
};

using Lanes = SawStack::Lanes;

// Per sample of a run, the per-lane sums of value × gain of the left and right channel.
struct Sums
{
    __m256 left[span];
    __m256 right[span];
};

struct Inputs
{
    SawStack& stack;
    Lanes& set;
    const float* lfoCents; // per sample, or null
    const float* lfoPan;   // per sample, or null
    const float* turnCos;  // cos and sin of the LFO's pan turn, per sample (with lfoPan)
    const float* turnSin;
};

inline __m256 broadcast (const float* p) noexcept { return _mm256_broadcast_ss (p); }

// Renders the eight saws at `o` for samples [0, m) of the run, adding value × gain into the
// per-lane sums (or writing them, for the first vector). `drifting`: the vector holds a saw
// whose wander moves, so the drift's cosine runs every sample. `pitchMoves`: the pitch changes
// every sample (a moving wander with pitch drift, or the LFO on pitch).
template <bool drifting, bool pitchMoves, Pan pan, bool blend>
void renderLanes (const Inputs& in, int o, int m, Sums& sums, bool first)
{
    auto& s = in.set;
    const auto& stack = in.stack;

    __m256 cyclePhase = _mm256_load_ps (s.cyclePhase + o);
    __m256 wander = _mm256_load_ps (s.wander + o);
    __m256 target = _mm256_load_ps (s.wanderTarget + o);
    __m256d phaseLo = _mm256_load_pd (s.phase + o);
    __m256d phaseHi = _mm256_load_pd (s.phase + o + 4);
    const __m256 increment = _mm256_load_ps (s.increment + o);

    __m256d dtLo = _mm256_load_pd (s.dt + o);
    __m256d dtHi = _mm256_load_pd (s.dt + o + 4);
    __m256 invDt = _mm256_load_ps (s.invDt + o);
    __m256 gainL = _mm256_load_ps (s.gainL + o);
    __m256 gainR = _mm256_load_ps (s.gainR + o);
    const __m256 baseL = gainL, baseR = gainR;

    const __m256 one = _mm256_set1_ps (1.0f);
    const __m256 minusOne = _mm256_set1_ps (-1.0f);
    const __m256 half = _mm256_set1_ps (0.5f);
    const __m256 shape = _mm256_set1_ps (stack.oscShape);

    for (int j = 0; j < m; ++j)
    {
        cyclePhase = _mm256_add_ps (cyclePhase, increment);

        if constexpr (drifting)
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
                        targets[lane] = in.stack.nextWanderTarget (s.saw[o + lane]);
                    }
                cyclePhase = _mm256_load_ps (phases);
                target = _mm256_load_ps (targets);
            }

            const __m256 cosine = vmath::cos0To2Pi (_mm256_mul_ps (_mm256_set1_ps (twoPi), cyclePhase));
            const __m256 pull = _mm256_sub_ps (half, _mm256_mul_ps (half, cosine));
            wander = _mm256_add_ps (wander, _mm256_mul_ps (_mm256_sub_ps (target, wander), pull));
        }

        if constexpr (pitchMoves)
        {
            __m256 cents;
            if constexpr (drifting)
                cents = _mm256_add_ps (_mm256_mul_ps (wander, _mm256_set1_ps (stack.driftCents)), _mm256_load_ps (s.detuneCents + o));
            else
                cents = _mm256_load_ps (s.pitchCents + o);
            if (in.lfoCents != nullptr)
                cents = _mm256_add_ps (cents, broadcast (in.lfoCents + j));

            const __m256 hz = _mm256_mul_ps (vmath::exp2Cents (cents), _mm256_set1_ps (stack.frequency));
            const __m256d invRate = _mm256_set1_pd (1.0 / stack.sampleRate);
            dtLo = _mm256_mul_pd (_mm256_cvtps_pd (_mm256_castps256_ps128 (hz)), invRate);
            dtHi = _mm256_mul_pd (_mm256_cvtps_pd (_mm256_extractf128_ps (hz, 1)), invRate);
            const __m256 dtf = toFloat (dtLo, dtHi);
            const __m256 estimate = _mm256_rcp_ps (dtf);
            invDt = _mm256_mul_ps (estimate, _mm256_fnmadd_ps (dtf, estimate, _mm256_set1_ps (2.0f)));
        }

        const __m256 t = toFloat (phaseLo, phaseHi);
        phaseLo = advance (phaseLo, dtLo);
        phaseHi = advance (phaseHi, dtHi);
        const __m256 value = bandLimitedShape<blend> (t, invDt, shape);

        if constexpr (pan == Pan::turning)
        {
            // θ = α + β: α the saw's own angle (held), β the LFO's turn (shared). Where the
            // position leaves [-1, 1] it is clamped: fully left or fully right.
            const __m256 position = _mm256_add_ps (_mm256_load_ps (s.panBase + o), broadcast (in.lfoPan + j));
            const __m256 c = broadcast (in.turnCos + j), sn = broadcast (in.turnSin + j);
            const __m256 weight = _mm256_load_ps (s.weight + o);
            const __m256 right = _mm256_cmp_ps (position, one, _CMP_GT_OQ);
            const __m256 left = _mm256_cmp_ps (position, minusOne, _CMP_LT_OQ);
            gainL = _mm256_fmsub_ps (baseL, c, _mm256_mul_ps (baseR, sn));
            gainR = _mm256_fmadd_ps (baseR, c, _mm256_mul_ps (baseL, sn));
            gainL = _mm256_andnot_ps (right, select (left, weight, gainL));
            gainR = _mm256_andnot_ps (left, select (right, weight, gainR));
        }
        else if constexpr (pan == Pan::perSample)
        {
            __m256 position = _mm256_add_ps (_mm256_mul_ps (wander, _mm256_set1_ps (stack.driftPan)), _mm256_load_ps (s.panPosition + o));
            if (in.lfoPan != nullptr)
                position = _mm256_add_ps (position, broadcast (in.lfoPan + j));
            position = _mm256_min_ps (_mm256_max_ps (position, minusOne), one);
            const __m256 theta = _mm256_mul_ps (_mm256_add_ps (_mm256_mul_ps (half, position), half), _mm256_set1_ps (halfPi));
            const __m256 weight = _mm256_load_ps (s.weight + o);
            gainL = _mm256_mul_ps (weight, vmath::cosQuarter (theta));
            gainR = _mm256_mul_ps (weight, vmath::sinQuarter (theta));
        }

        if (first)
        {
            sums.left[j] = _mm256_mul_ps (value, gainL);
            sums.right[j] = _mm256_mul_ps (value, gainR);
        }
        else
        {
            sums.left[j] = _mm256_fmadd_ps (value, gainL, sums.left[j]);
            sums.right[j] = _mm256_fmadd_ps (value, gainR, sums.right[j]);
        }
    }

    _mm256_store_ps (s.cyclePhase + o, cyclePhase);
    _mm256_store_ps (s.wander + o, wander);
    _mm256_store_ps (s.wanderTarget + o, target);
    _mm256_store_pd (s.phase + o, phaseLo);
    _mm256_store_pd (s.phase + o + 4, phaseHi);
}

using LaneRenderer = void (*) (const Inputs&, int, int, Sums&, bool);

// Every kernel, indexed by kindOf().
template <int kind>
constexpr LaneRenderer rendererOfKind()
{
    constexpr bool drifting = (kind & 1) != 0;
    constexpr bool pitchMoves = (kind & 2) != 0;
    constexpr bool blend = (kind & 4) != 0;
    constexpr Pan pan = (Pan) (kind >> 3);
    if constexpr (pan == Pan::perSample && ! drifting)
        return nullptr; // a held wander cannot move the pan
    else
        return renderLanes<drifting, pitchMoves, pan, blend>;
}

template <int... kinds>
constexpr std::array<LaneRenderer, sizeof... (kinds)> makeRenderers (std::integer_sequence<int, kinds...>)
{
    return { rendererOfKind<kinds>()... };
}

constexpr auto renderers = makeRenderers (std::make_integer_sequence<int, 24> {});

constexpr int kindOf (bool drifting, bool pitchMoves, bool blend, Pan pan)
{
    return (drifting ? 1 : 0) | (pitchMoves ? 2 : 0) | (blend ? 4 : 0) | ((int) pan << 3);
}

void writeSums (const __m256* sums, float* out, int m, float norm)
{
    const __m256 scale = _mm256_set1_ps (norm);
    int i = 0;
    for (; i + lanes <= m; i += lanes)
        _mm256_storeu_ps (out + i, _mm256_mul_ps (sumLanesOfEight (sums + i), scale));
    for (; i < m; ++i)
        out[i] = sumLanes (sums[i]) * norm;
}

// cos and sin of the LFO's pan turn β = lfoPan × π/4, for every sample of the run.
void computeTurns (const float* lfoPan, float* turnCos, float* turnSin, int n)
{
    const __m256 quarterPi = _mm256_set1_ps (0.5f * halfPi);
    int j = 0;
    for (; j + lanes <= n; j += lanes)
    {
        const __m256 beta = _mm256_mul_ps (_mm256_loadu_ps (lfoPan + j), quarterPi);
        _mm256_storeu_ps (turnCos + j, vmath::cosQuarter (beta));
        _mm256_storeu_ps (turnSin + j, vmath::sinQuarter (beta));
    }
    for (; j < n; ++j)
    {
        const float beta = lfoPan[j] * (0.5f * halfPi);
        turnCos[j] = std::cos (beta);
        turnSin[j] = std::sin (beta);
    }
}
} // namespace

void SawStack::beginVector (int n, bool pitchLfo, bool panLfo)
{
    auto& set = vectorLanes;

    // A saw whose wander has reached its target and whose cycle cannot wrap during the block
    // keeps its wander: it needs no drift cosine, and without pitch LFO its pitch holds.
    // The formula's wander creeps over its last units in the last place until a quarter of
    // the way through the cycle (a step below half a unit rounds away until the pull passes
    // one half); that last millionth is taken at once, a difference of less than 0.00002 cent
    // that lasts only until the formula's wander has arrived too.
    auto isSteady = [&] (int k)
    {
        const auto i = (size_t) k;
        if (std::abs (wanderTarget[i] - wander[i]) <= wanderAtRest)
            wander[i] = wanderTarget[i];
        return wander[i] == wanderTarget[i]
            && (double) cyclePhase[i] + (double) driftIncrement[i] * (n + 2) < 1.0 - 1.0e-6;
    };

    // Moving saws first, then steady ones, padded to whole vectors only at the end: the
    // vectors that hold a moving saw take the drift path, the rest the short one.
    int order[maxSaws], steadySaws[maxSaws], movingCount = 0, steadyCount = 0;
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
        const auto i = (size_t) std::max (k, 0);
        const bool real = k >= 0;
        set.saw[lane] = k;
        set.cyclePhase[lane] = real ? cyclePhase[i] : 0.0f;
        set.wander[lane] = real ? wander[i] : 0.0f;
        set.wanderTarget[lane] = real ? wanderTarget[i] : 0.0f;
        set.increment[lane] = real ? driftIncrement[i] : 0.0f;
        set.detuneCents[lane] = real ? detuneCents[i] : 0.0f;
        set.panPosition[lane] = real ? panPosition[i] : 0.0f;
        set.weight[lane] = real ? weight[i] : 0.0f;
        set.phase[lane] = real ? phase[i] : 0.0;

        // While the wander holds, so do its pitch and pan offsets, exactly as the per-sample
        // formulas compute them, and a held pitch takes its ratio from powf.
        set.pitchCents[lane] = set.wander[lane] * driftCents + set.detuneCents[lane];
        set.panBase[lane] = set.wander[lane] * driftPan + set.panPosition[lane];
        const float ratio = std::pow (2.0f, set.pitchCents[lane] / 1200.0f);
        set.dt[lane] = (double) (ratio * frequency) / sampleRate;
        set.invDt[lane] = 1.0f / (float) set.dt[lane];
    }

    const bool blend = oscShape != 0.0f;
    set.vectors = (count + lanes - 1) / lanes;
    for (int v = 0; v < set.vectors; ++v)
    {
        const int offset = v * lanes;
        const bool drifting = offset < movingCount;
        const Pan pan = drifting && driftPan != 0.0f ? Pan::perSample : (panLfo ? Pan::turning : Pan::fixed);
        set.kind[v] = kindOf (drifting, pitchLfo || (drifting && driftCents != 0.0f), blend, pan);

        // The held pan gains: for a fixed pan those of the clamped position, for a turning
        // one those of the saw's own angle α, which the LFO's turn is added to.
        const __m256 base = _mm256_load_ps (set.panBase + offset);
        const __m256 half = _mm256_set1_ps (0.5f);
        const __m256 position = pan == Pan::fixed ? _mm256_min_ps (_mm256_max_ps (base, _mm256_set1_ps (-1.0f)), _mm256_set1_ps (1.0f))
                                                  : base;
        const __m256 angle = _mm256_mul_ps (_mm256_add_ps (_mm256_mul_ps (half, position), half), _mm256_set1_ps (halfPi));
        const __m256 weights = _mm256_load_ps (set.weight + offset);
        _mm256_store_ps (set.gainL + offset, _mm256_mul_ps (weights, vmath::sinQuarter (_mm256_sub_ps (_mm256_set1_ps (halfPi), angle))));
        _mm256_store_ps (set.gainR + offset, _mm256_mul_ps (weights, vmath::sinQuarter (angle)));
    }
}

void SawStack::renderVector (float* outL, float* outR, int n, const float* lfoCents, const float* lfoPan)
{
    alignas (32) float turnCos[maxChunk], turnSin[maxChunk];
    if (lfoPan != nullptr)
        computeTurns (lfoPan, turnCos, turnSin, n);

    const Inputs inputs { *this, vectorLanes, lfoCents, lfoPan, turnCos, turnSin };
    Sums sums;

    for (int start = 0; start < n; start += span)
    {
        const int m = std::min (span, n - start);
        const Inputs run { inputs.stack, inputs.set,
                           lfoCents != nullptr ? lfoCents + start : nullptr,
                           lfoPan != nullptr ? lfoPan + start : nullptr,
                           turnCos + start, turnSin + start };
        for (int v = 0; v < vectorLanes.vectors; ++v)
            renderers[(size_t) vectorLanes.kind[v]] (run, v * lanes, m, sums, v == 0);
        writeSums (sums.left, outL + start, m, norm);
        writeSums (sums.right, outR + start, m, norm);
    }
}

void SawStack::endVector()
{
    for (int lane = 0; lane < count; ++lane)
    {
        const auto i = (size_t) vectorLanes.saw[lane];
        cyclePhase[i] = vectorLanes.cyclePhase[lane];
        wander[i] = vectorLanes.wander[lane];
        wanderTarget[i] = vectorLanes.wanderTarget[lane];
        phase[i] = vectorLanes.phase[lane];
    }
}

bool SawStack::fitsVectors (bool pitchLfo) const noexcept
{
    float widestDetune = 0.0f;
    for (int k = 0; k < count; ++k)
        widestDetune = std::max (widestDetune, std::abs (detuneCents[(size_t) k]));
    const double widestCents = (double) widestDetune + std::abs (driftCents) + (pitchLfo ? 50.0 : 0.0);
    return count > 0 && (double) frequency * std::exp2 (widestCents / 1200.0) / sampleRate < maxVectorPhaseStep;
}
