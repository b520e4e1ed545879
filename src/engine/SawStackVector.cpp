// Built with AVX2 and FMA. Eight saws share one vector; the phases stay in double precision
// and advance exactly as the per-saw formulas say.
//
// What each vector has to compute per sample depends on what moves during the block:
// - a pitch that holds for the block gets its ratio once, from powf, exactly as the formula
//   says. Under the LFO it is multiplied by the LFO's own ratio 2^(lfoCents / 1200), the same
//   for every saw of the voice and computed once per sample.
// - a saw's wander moves only for a while after each new drift target; only vectors holding
//   such a saw run the drift, and the pitch and pan that follow from it are computed exactly
//   at every few samples and drawn as straight lines in between, which keeps them within
//   0.001 cent and 3e-6 of gain of the per-sample formulas even where the wander moves fastest.
// - pan gains that hold are computed once; under the LFO they turn by the LFO's angle, which
//   is the same for every saw, so each sample costs a rotation instead of a sine and a cosine.
// Each vector adds its eight saws into eight per-lane sums per sample; one transposed
// horizontal sum per eight samples then gives the stack's output.

#include "engine/SawStack.h"

#include "engine/BlockMath.h"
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
constexpr float twoPi = 2.0f * 3.14159265358979323846f;
constexpr float halfPi = 3.14159265358979323846f * 0.5f;

// Pitches up to this fraction of the sample rate run in vectors (whose polynomial correction
// assumes a phase step below one half); only notes near the Nyquist frequency, at low sample
// rates, take the per-sample way.
constexpr double maxVectorPhaseStep = 0.45;

// How close the wander must be to its target to count as arrived.
constexpr float wanderAtRest = 1.0e-6f;

// Whether a drift cycle may reach its end within `samples` steps (with a margin). The cycle
// phase is summed in float, and in [0.5, 1) every step can round the same way: half a unit in
// the last place per step keeps that from hiding a wrap, however long the block.
inline bool cycleMayWrap (float phase, float increment, int samples) noexcept
{
    return (double) phase + ((double) increment + 0x1p-25) * samples >= 1.0 - 1.0e-6;
}

// Samples between the exact values of what the moving wander drives.
constexpr int pullStep = 8;
constexpr int pitchStep = 8;
constexpr int panStep = 4;

enum class Pitch { held, lfo, drift };
enum class Pan { held, turning, drift };

using Lanes = SawStack::Lanes;
using Workspace = SawStack::Workspace;

struct Inputs
{
    SawStack& stack;
    Lanes& set;
    Workspace& ws;
    const float* lfoPan; // per sample, or null
    bool lfoPitch;       // the workspace holds the LFO's pitch ratios
};

inline __m256 broadcast (const float* p) noexcept { return _mm256_broadcast_ss (p); }
inline __m256 laneValues (const float* a, int j) noexcept { return _mm256_load_ps (a + j * lanes); }
inline void setLaneValues (float* a, int j, __m256 v) noexcept { _mm256_store_ps (a + j * lanes, v); }

// Calls value (j) at every step-th sample of [0, m) and at the last one, and fills the
// samples between with straight lines: set (j, start, slope, i) for the i-th sample after
// the control point `start`.
template <int step, typename Value, typename Evaluate, typename Set>
void drawLines (int m, Evaluate&& value, Set&& set)
{
    Value from = value (0);
    for (int a = 0; a < m - 1;)
    {
        const int b = std::min (a + step, m - 1);
        const Value to = value (b);
        const Value slope = Value::slope (from, to, b - a);
        for (int i = 0; i < b - a; ++i)
            set (a + i, from, slope, i);
        from = to;
        a = b;
    }
    set (m - 1, from, Value::zero(), 0);
}

struct FloatLine
{
    __m256 v;
    static FloatLine zero() noexcept { return { _mm256_setzero_ps() }; }
    static FloatLine slope (FloatLine a, FloatLine b, int length) noexcept
    {
        return { _mm256_mul_ps (_mm256_sub_ps (b.v, a.v), _mm256_set1_ps (1.0f / (float) length)) };
    }
    __m256 at (FloatLine slope, int i) const noexcept { return _mm256_fmadd_ps (slope.v, _mm256_set1_ps ((float) i), v); }
};

// The drift of a vector of saws for a run: the wander of every sample. The pull, a slow sine
// of the cycle phase, is computed every few samples and drawn in straight lines between
// (off by about 1e-8). Where no cycle can wrap during the run, the oscillator pass moves the
// cycle phases (one addition each per sample, as the formula does) and the wander's distance
// to its target shrinks by the factor (1 - pull) per sample: one multiplication from one
// sample to the next, and the target is reached as exactly as the formula reaches it. Where a
// cycle may wrap, the phases move here, new targets are drawn at the very sample the formula
// draws them, and the wander follows the formula step by step. Returns true in that case.
bool computeWander (const Inputs& in, int o, int m)
{
    auto& s = in.set;
    auto& ws = in.ws;
    const __m256 one = _mm256_set1_ps (1.0f);
    const __m256 half = _mm256_set1_ps (0.5f);

    const __m256 startPhase = _mm256_load_ps (s.cyclePhase + o);
    const __m256 increment = _mm256_load_ps (s.increment + o);
    __m256 target = _mm256_load_ps (s.wanderTarget + o);

    auto pullOf = [&] (__m256 cyclePhase)
    {
        const __m256 cosine = vmath::cos0To2Pi (_mm256_mul_ps (_mm256_set1_ps (twoPi), cyclePhase));
        return _mm256_sub_ps (half, _mm256_mul_ps (half, cosine));
    };

    alignas (32) float phase[lanes], step[lanes];
    _mm256_store_ps (phase, startPhase);
    _mm256_store_ps (step, increment);
    bool mayWrap = false;
    for (int lane = 0; lane < lanes; ++lane)
        mayWrap = mayWrap || cycleMayWrap (phase[lane], step[lane], m + 2);

    if (! mayWrap)
    {
        // The phase after j + 1 steps, up to the rounding of those steps (about 1e-9).
        const __m256d loStart = _mm256_cvtps_pd (_mm256_castps256_ps128 (startPhase));
        const __m256d hiStart = _mm256_cvtps_pd (_mm256_extractf128_ps (startPhase, 1));
        const __m256d loStep = _mm256_cvtps_pd (_mm256_castps256_ps128 (increment));
        const __m256d hiStep = _mm256_cvtps_pd (_mm256_extractf128_ps (increment, 1));
        auto pullAt = [&] (int j)
        {
            const __m256d steps = _mm256_set1_pd (j + 1.0);
            return FloatLine { pullOf (toFloat (_mm256_fmadd_pd (loStep, steps, loStart), _mm256_fmadd_pd (hiStep, steps, hiStart))) };
        };
        drawLines<pullStep, FloatLine> (m, pullAt, [&] (int j, FloatLine from, FloatLine slope, int i)
                                        { setLaneValues (ws.pull, j, _mm256_sub_ps (one, from.at (slope, i))); });

        __m256 distance = _mm256_sub_ps (target, _mm256_load_ps (s.wander + o));
        for (int j = 0; j < m; ++j)
        {
            distance = _mm256_mul_ps (distance, laneValues (ws.pull, j));
            setLaneValues (ws.wander, j, _mm256_sub_ps (target, distance));
        }
        _mm256_store_ps (s.wander + o, laneValues (ws.wander, m - 1));
        return false;
    }

    __m256 cyclePhase = startPhase;
    float* const targets = ws.wander; // each sample's target, until the wander replaces it
    for (int j = 0; j < m; ++j)
    {
        cyclePhase = _mm256_add_ps (cyclePhase, increment);
        if (_mm256_movemask_ps (_mm256_cmp_ps (cyclePhase, one, _CMP_GE_OQ)) != 0)
        {
            alignas (32) float p[lanes], t[lanes];
            _mm256_store_ps (p, cyclePhase);
            _mm256_store_ps (t, target);
            for (int lane = 0; lane < lanes; ++lane)
                if (p[lane] >= 1.0f && s.saw[o + lane] >= 0)
                {
                    p[lane] -= 1.0f;
                    t[lane] = in.stack.nextWanderTarget (s.saw[o + lane]);
                }
            cyclePhase = _mm256_load_ps (p);
            target = _mm256_load_ps (t);
        }
        setLaneValues (ws.pull, j, pullOf (cyclePhase));
        setLaneValues (targets, j, target);
    }
    _mm256_store_ps (s.cyclePhase + o, cyclePhase);
    _mm256_store_ps (s.wanderTarget + o, target);

    __m256 wander = _mm256_load_ps (s.wander + o);
    for (int j = 0; j < m; ++j)
    {
        wander = _mm256_add_ps (wander, _mm256_mul_ps (_mm256_sub_ps (laneValues (targets, j), wander), laneValues (ws.pull, j)));
        setLaneValues (ws.wander, j, wander);
    }
    _mm256_store_ps (s.wander + o, wander);
    return true;
}

struct StepLine
{
    __m256d lo, hi;
    __m256 inverse;
    static StepLine zero() noexcept { return { _mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_ps() }; }
    static StepLine slope (const StepLine& a, const StepLine& b, int length) noexcept
    {
        const __m256d k = _mm256_set1_pd (1.0 / length);
        return { _mm256_mul_pd (_mm256_sub_pd (b.lo, a.lo), k), _mm256_mul_pd (_mm256_sub_pd (b.hi, a.hi), k),
                 _mm256_mul_ps (_mm256_sub_ps (b.inverse, a.inverse), _mm256_set1_ps (1.0f / (float) length)) };
    }
};

// The phase steps of a vector whose wander drives the pitch: the formula's cents from the
// wander, 2^x and the step at every few samples, straight lines between, then the LFO's ratio.
// Lanes whose wander is at rest keep the exact step of their held pitch.
void computeDriftPitch (const Inputs& in, int o, int m)
{
    auto& s = in.set;
    auto& ws = in.ws;
    const auto& stack = in.stack;
    const __m256 driftCents = _mm256_set1_ps (stack.driftCents);
    const __m256 detune = _mm256_load_ps (s.detuneCents + o);
    const __m256 frequency = _mm256_set1_ps (stack.frequency);
    const __m256d invRate = _mm256_set1_pd (1.0 / stack.sampleRate);

    // Saws at rest in the same vector keep their held steps from powf.
    const __m256i movesBits = _mm256_load_si256 (reinterpret_cast<const __m256i*> (s.pitchMoves + o));
    const __m256 moves = _mm256_castsi256_ps (movesBits);
    const __m256d movesLo = _mm256_castsi256_pd (_mm256_cvtepi32_epi64 (_mm256_castsi256_si128 (movesBits)));
    const __m256d movesHi = _mm256_castsi256_pd (_mm256_cvtepi32_epi64 (_mm256_extracti128_si256 (movesBits, 1)));
    const __m256d heldLo = _mm256_load_pd (s.dt + o), heldHi = _mm256_load_pd (s.dt + o + 4);
    const __m256 heldInverse = _mm256_load_ps (s.invDt + o);

    auto stepAt = [&] (int j)
    {
        const __m256 cents = _mm256_add_ps (_mm256_mul_ps (laneValues (ws.wander, j), driftCents), detune);
        const __m256 hz = _mm256_mul_ps (vmath::exp2Cents (cents), frequency);
        const __m256d lo = _mm256_mul_pd (_mm256_cvtps_pd (_mm256_castps256_ps128 (hz)), invRate);
        const __m256d hi = _mm256_mul_pd (_mm256_cvtps_pd (_mm256_extractf128_ps (hz, 1)), invRate);
        const StepLine moving { lo, hi, _mm256_div_ps (_mm256_set1_ps (1.0f), toFloat (lo, hi)) };
        return StepLine { _mm256_blendv_pd (heldLo, moving.lo, movesLo), _mm256_blendv_pd (heldHi, moving.hi, movesHi),
                          select (moves, moving.inverse, heldInverse) };
    };

    drawLines<pitchStep, StepLine> (m, stepAt, [&] (int j, const StepLine& from, const StepLine& slope, int i)
    {
        const __m256d di = _mm256_set1_pd ((double) i);
        __m256d lo = _mm256_add_pd (from.lo, _mm256_mul_pd (slope.lo, di));
        __m256d hi = _mm256_add_pd (from.hi, _mm256_mul_pd (slope.hi, di));
        __m256 inverse = _mm256_fmadd_ps (slope.inverse, _mm256_set1_ps ((float) i), from.inverse);
        if (in.lfoPitch)
        {
            const __m256d ratio = _mm256_broadcast_sd (ws.lfoRatio + j);
            lo = _mm256_mul_pd (lo, ratio);
            hi = _mm256_mul_pd (hi, ratio);
            inverse = _mm256_mul_ps (inverse, broadcast (ws.lfoInverseRatio + j));
        }
        _mm256_store_pd (ws.dt + j * lanes, lo);
        _mm256_store_pd (ws.dt + j * lanes + 4, hi);
        setLaneValues (ws.invDt, j, inverse);
    });
}

struct GainLine
{
    __m256 left, right;
    static GainLine zero() noexcept { return { _mm256_setzero_ps(), _mm256_setzero_ps() }; }
    static GainLine slope (const GainLine& a, const GainLine& b, int length) noexcept
    {
        const __m256 k = _mm256_set1_ps (1.0f / (float) length);
        return { _mm256_mul_ps (_mm256_sub_ps (b.left, a.left), k), _mm256_mul_ps (_mm256_sub_ps (b.right, a.right), k) };
    }
};

// The pan gains of the saws' own angles α where the wander moves the pan (Swarm), at every
// few samples and in straight lines between; the LFO's turn and the clamping follow per
// sample in the oscillator pass.
void computeDriftPan (const Inputs& in, int o, int m)
{
    auto& s = in.set;
    auto& ws = in.ws;
    const __m256 driftPan = _mm256_set1_ps (in.stack.driftPan);
    const __m256 panPosition = _mm256_load_ps (s.panPosition + o);
    const __m256 weight = _mm256_load_ps (s.weight + o);
    const __m256 half = _mm256_set1_ps (0.5f);

    auto gainsAt = [&] (int j)
    {
        const __m256 base = _mm256_add_ps (_mm256_mul_ps (laneValues (ws.wander, j), driftPan), panPosition);
        const __m256 angle = _mm256_mul_ps (_mm256_add_ps (_mm256_mul_ps (half, base), half), _mm256_set1_ps (halfPi));
        return GainLine { _mm256_mul_ps (weight, vmath::sinQuarter (_mm256_sub_ps (_mm256_set1_ps (halfPi), angle))),
                          _mm256_mul_ps (weight, vmath::sinQuarter (angle)) };
    };

    drawLines<panStep, GainLine> (m, gainsAt, [&] (int j, const GainLine& from, const GainLine& slope, int i)
    {
        const __m256 fi = _mm256_set1_ps ((float) i);
        setLaneValues (ws.baseL, j, _mm256_fmadd_ps (slope.left, fi, from.left));
        setLaneValues (ws.baseR, j, _mm256_fmadd_ps (slope.right, fi, from.right));
    });
}

// The eight saws at `o` for samples [0, m) of the run, adding value × gain into the per-lane
// sums (or writing them, for the first vector). `advanceCycle`: the drift cycle moves here
// (it did not run for this vector).
template <Pitch pitch, Pan pan, bool blend>
void oscillate (const Inputs& in, int o, int m, bool first, bool advanceCycle)
{
    auto& s = in.set;
    auto& ws = in.ws;

    __m256 cyclePhase = _mm256_load_ps (s.cyclePhase + o);
    const __m256 increment = _mm256_load_ps (s.increment + o);
    __m256d phaseLo = _mm256_load_pd (s.phase + o);
    __m256d phaseHi = _mm256_load_pd (s.phase + o + 4);

    const __m256d heldLo = _mm256_load_pd (s.dt + o);
    const __m256d heldHi = _mm256_load_pd (s.dt + o + 4);
    const __m256 heldInvDt = _mm256_load_ps (s.invDt + o);
    const __m256 heldL = _mm256_load_ps (s.gainL + o);
    const __m256 heldR = _mm256_load_ps (s.gainR + o);
    const __m256 panBase = _mm256_load_ps (s.panBase + o);
    const __m256 panPosition = _mm256_load_ps (s.panPosition + o);
    const __m256 driftPan = _mm256_set1_ps (in.stack.driftPan);
    const __m256 weight = _mm256_load_ps (s.weight + o);

    const __m256 one = _mm256_set1_ps (1.0f);
    const __m256 minusOne = _mm256_set1_ps (-1.0f);
    const __m256 shape = _mm256_set1_ps (in.stack.oscShape);

    for (int j = 0; j < m; ++j)
    {
        if (advanceCycle)
            cyclePhase = _mm256_add_ps (cyclePhase, increment);

        __m256d dtLo = heldLo, dtHi = heldHi;
        __m256 invDt = heldInvDt;
        if constexpr (pitch == Pitch::lfo)
        {
            const __m256d ratio = _mm256_broadcast_sd (ws.lfoRatio + j);
            dtLo = _mm256_mul_pd (heldLo, ratio);
            dtHi = _mm256_mul_pd (heldHi, ratio);
            invDt = _mm256_mul_ps (heldInvDt, broadcast (ws.lfoInverseRatio + j));
        }
        else if constexpr (pitch == Pitch::drift)
        {
            dtLo = _mm256_load_pd (ws.dt + j * lanes);
            dtHi = _mm256_load_pd (ws.dt + j * lanes + 4);
            invDt = laneValues (ws.invDt, j);
        }

        const __m256 t = toFloat (phaseLo, phaseHi);
        phaseLo = advance (phaseLo, dtLo);
        phaseHi = advance (phaseHi, dtHi);
        const __m256 value = bandLimitedShape<blend> (t, invDt, shape);

        __m256 gainL = heldL, gainR = heldR;
        if constexpr (pan != Pan::held)
        {
            // θ = α + β: α the saw's own angle, β the LFO's turn (shared by all saws). Where
            // the position leaves [-1, 1] it is clamped: fully left or fully right.
            __m256 baseL = heldL, baseR = heldR, position = panBase;
            if constexpr (pan == Pan::drift)
            {
                baseL = laneValues (ws.baseL, j);
                baseR = laneValues (ws.baseR, j);
                position = _mm256_add_ps (_mm256_mul_ps (laneValues (ws.wander, j), driftPan), panPosition);
            }
            gainL = baseL;
            gainR = baseR;
            if (in.lfoPan != nullptr)
            {
                position = _mm256_add_ps (position, broadcast (in.lfoPan + j));
                const __m256 c = broadcast (ws.turnCos + j), sn = broadcast (ws.turnSin + j);
                gainL = _mm256_fmsub_ps (baseL, c, _mm256_mul_ps (baseR, sn));
                gainR = _mm256_fmadd_ps (baseR, c, _mm256_mul_ps (baseL, sn));
            }
            const __m256 right = _mm256_cmp_ps (position, one, _CMP_GT_OQ);
            const __m256 left = _mm256_cmp_ps (position, minusOne, _CMP_LT_OQ);
            gainL = _mm256_andnot_ps (right, select (left, weight, gainL));
            gainR = _mm256_andnot_ps (left, select (right, weight, gainR));
        }

        if (first)
        {
            setLaneValues (ws.sumL, j, _mm256_mul_ps (value, gainL));
            setLaneValues (ws.sumR, j, _mm256_mul_ps (value, gainR));
        }
        else
        {
            setLaneValues (ws.sumL, j, _mm256_fmadd_ps (value, gainL, laneValues (ws.sumL, j)));
            setLaneValues (ws.sumR, j, _mm256_fmadd_ps (value, gainR, laneValues (ws.sumR, j)));
        }
    }

    if (advanceCycle)
        _mm256_store_ps (s.cyclePhase + o, cyclePhase);
    _mm256_store_pd (s.phase + o, phaseLo);
    _mm256_store_pd (s.phase + o + 4, phaseHi);
}

using Oscillator = void (*) (const Inputs&, int, int, bool, bool);

constexpr int kindOf (Pitch pitch, Pan pan, bool blend) { return (int) pitch * 6 + (int) pan * 2 + (blend ? 1 : 0); }

template <int kind>
constexpr Oscillator oscillatorOfKind()
{
    return oscillate<(Pitch) (kind / 6), (Pan) ((kind / 2) % 3), (kind % 2) != 0>;
}

template <int... kinds>
constexpr std::array<Oscillator, sizeof... (kinds)> makeOscillators (std::integer_sequence<int, kinds...>)
{
    return { oscillatorOfKind<kinds>()... };
}

constexpr auto oscillators = makeOscillators (std::make_integer_sequence<int, 18> {});

void writeSums (const float* sums, float* out, int m, float norm)
{
    const __m256 scale = _mm256_set1_ps (norm);
    int i = 0;
    for (; i + lanes <= m; i += lanes)
    {
        const __m256 rows[lanes] = { laneValues (sums, i), laneValues (sums, i + 1), laneValues (sums, i + 2), laneValues (sums, i + 3),
                                     laneValues (sums, i + 4), laneValues (sums, i + 5), laneValues (sums, i + 6), laneValues (sums, i + 7) };
        _mm256_storeu_ps (out + i, _mm256_mul_ps (sumLanesOfEight (rows), scale));
    }
    for (; i < m; ++i)
        out[i] = sumLanes (laneValues (sums, i)) * norm;
}

// The LFO's per-sample values in the forms the kernels take: for pitch its ratio
// 2^(lfoCents / 1200) and the inverse, for pan the cos and sin of its turn β = lfoPan × π/4.
void computeLfoForms (const float* lfoCents, const float* lfoPan, Workspace& ws, int m)
{
    if (lfoCents != nullptr)
    {
        alignas (32) float ratio[SawStack::maxRun];
        blockmath::detail::pitchRatiosVector (lfoCents, ratio, m);
        for (int j = 0; j < m; ++j)
        {
            ws.lfoRatio[j] = ratio[j];
            ws.lfoInverseRatio[j] = 1.0f / ratio[j];
        }
    }

    if (lfoPan != nullptr)
    {
        for (int j = 0; j < m; j += lanes)
        {
            alignas (32) float beta[lanes] {}, c[lanes], sn[lanes];
            const int count = std::min (lanes, m - j);
            for (int i = 0; i < count; ++i)
                beta[i] = lfoPan[j + i] * (0.5f * halfPi);
            _mm256_store_ps (c, vmath::cosQuarter (_mm256_load_ps (beta)));
            _mm256_store_ps (sn, vmath::sinQuarter (_mm256_load_ps (beta)));
            for (int i = 0; i < count; ++i)
            {
                ws.turnCos[j + i] = c[i];
                ws.turnSin[j + i] = sn[i];
            }
        }
    }
}
} // namespace

void SawStack::beginVector (int n, bool pitchLfo, bool panLfo)
{
    auto& set = vectorLanes;

    // A saw whose wander has reached its target and whose cycle cannot wrap during the block
    // keeps its wander: it needs no drift, and without pitch LFO its pitch holds.
    // The formula's wander creeps over its last units in the last place until a quarter of
    // the way through the cycle (a step below half a unit rounds away until the pull passes
    // one half); that last millionth is taken at once, a difference of less than 0.00002 cent
    // that lasts only until the formula's wander has arrived too.
    auto isSteady = [&] (int k)
    {
        const auto i = (size_t) k;
        if (std::abs (wanderTarget[i] - wander[i]) <= wanderAtRest)
            wander[i] = wanderTarget[i];
        return wander[i] == wanderTarget[i] && ! cycleMayWrap (cyclePhase[i], driftIncrement[i], n + 2);
    };

    // Moving saws first, then steady ones, padded to whole vectors only at the end: the
    // vectors that hold a moving saw run the drift, the rest do without.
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
        const float cents = set.wander[lane] * driftCents + set.detuneCents[lane];
        set.panBase[lane] = set.wander[lane] * driftPan + set.panPosition[lane];
        // (A moving wander with pitch drift moves the pitch: that lane gets its steps elsewhere.)
        const bool pitchHolds = lane >= movingCount || driftCents == 0.0f;
        float ratio = 1.0f;
        if (real && pitchHolds)
        {
            if (heldCents == nullptr || heldCents[i] != cents)
            {
                ratio = std::pow (2.0f, cents / 1200.0f);
                if (heldCents != nullptr)
                {
                    heldCents[i] = cents;
                    heldRatio[i] = ratio;
                }
            }
            else
            {
                ratio = heldRatio[i];
            }
        }
        set.dt[lane] = (double) (ratio * frequency) / sampleRate;
        set.invDt[lane] = 1.0f / (float) set.dt[lane];
        set.pitchMoves[lane] = real && ! pitchHolds ? -1 : 0;
    }

    const bool blend = oscShape != 0.0f;
    set.vectors = (count + lanes - 1) / lanes;
    for (int v = 0; v < set.vectors; ++v)
    {
        const int offset = v * lanes;
        const bool drifting = offset < movingCount;
        const Pitch pitch = drifting && driftCents != 0.0f ? Pitch::drift : (pitchLfo ? Pitch::lfo : Pitch::held);
        const Pan pan = drifting && driftPan != 0.0f ? Pan::drift : (panLfo ? Pan::turning : Pan::held);
        set.drifting[v] = drifting;
        set.kind[v] = kindOf (pitch, pan, blend);

        // The held pan gains: for a held pan those of the clamped position, for a turning
        // one those of the saw's own angle α, which the LFO's turn is added to.
        const __m256 base = _mm256_load_ps (set.panBase + offset);
        const __m256 half = _mm256_set1_ps (0.5f);
        const __m256 position = pan == Pan::held ? _mm256_min_ps (_mm256_max_ps (base, _mm256_set1_ps (-1.0f)), _mm256_set1_ps (1.0f))
                                                 : base;
        const __m256 angle = _mm256_mul_ps (_mm256_add_ps (_mm256_mul_ps (half, position), half), _mm256_set1_ps (halfPi));
        const __m256 weights = _mm256_load_ps (set.weight + offset);
        _mm256_store_ps (set.gainL + offset, _mm256_mul_ps (weights, vmath::sinQuarter (_mm256_sub_ps (_mm256_set1_ps (halfPi), angle))));
        _mm256_store_ps (set.gainR + offset, _mm256_mul_ps (weights, vmath::sinQuarter (angle)));
    }
}

void SawStack::renderVector (float* outL, float* outR, int m, const float* lfoCents, const float* lfoPan, Workspace& ws)
{
    computeLfoForms (lfoCents, lfoPan, ws, m);
    const Inputs in { *this, vectorLanes, ws, lfoPan, lfoCents != nullptr };

    for (int v = 0; v < vectorLanes.vectors; ++v)
    {
        const int o = v * lanes;
        const int kind = vectorLanes.kind[v];
        bool cycleMoved = false;
        if (vectorLanes.drifting[v])
        {
            cycleMoved = computeWander (in, o, m);
            if (kind / 6 == (int) Pitch::drift)
                computeDriftPitch (in, o, m);
            if ((kind / 2) % 3 == (int) Pan::drift)
                computeDriftPan (in, o, m);
        }
        oscillators[(size_t) kind] (in, o, m, v == 0, ! cycleMoved);
    }

    writeSums (ws.sumL, outL, m, norm);
    writeSums (ws.sumR, outR, m, norm);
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
