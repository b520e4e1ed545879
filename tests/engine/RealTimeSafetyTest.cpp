/*
 * AllocationWatch turns the counter on for one thread and one scope. ProcessBlockNeverAllocates
 * wraps only the processBlock call in a watch, so parameter writes and MIDI building around it are
 * not counted. parameterExtremes turns each parameter's range into two settings, and denseMidi
 * builds a repeatable, crowded buffer from a block index. The second test runs both through three
 * sample rates and checks every output sample.
 */
#include "processor/ParameterIds.h"
#include "support/EngineTestUtils.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <new>

// Counts heap allocations made by the calling thread while a test watches it. Every form of
// the global operators is replaced, so that memory from any of them (std::stable_sort's buffer
// comes from the nothrow form) is given back through the same malloc and free.
namespace
{
// Both flags are per thread, so allocations made on other threads while a watch is open are not
// counted.
thread_local bool watching = false;
thread_local long allocations = 0;

void* countedAlloc (std::size_t size) noexcept
{
    if (watching)
        ++allocations;
    // A zero-byte request becomes one byte, so a null from malloc can only mean failure, which
    // orThrow turns into bad_alloc.
    return std::malloc (size == 0 ? 1 : size);
}

void* countedAlignedAlloc (std::size_t size, std::align_val_t align) noexcept
{
    if (watching)
        ++allocations;
    // The alignment is raised to at least the pointer size. The size is rounded up to a multiple
    // of it, as aligned_alloc requires: 40 bytes at 32 becomes 64, and 0 bytes becomes 32.
    const auto a = std::max<std::size_t> ((std::size_t) align, sizeof (void*));
    return std::aligned_alloc (a, (std::max<std::size_t> (size, 1) + a - 1) / a * a);
}

// Lets the throwing forms of new report failure with bad_alloc while the nothrow forms return
// null.
void* orThrow (void* p)
{
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}
} // namespace

void* operator new (std::size_t size) { return orThrow (countedAlloc (size)); }
void* operator new[] (std::size_t size) { return orThrow (countedAlloc (size)); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return countedAlloc (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return countedAlloc (size); }
void* operator new (std::size_t size, std::align_val_t align) { return orThrow (countedAlignedAlloc (size, align)); }
void* operator new[] (std::size_t size, std::align_val_t align) { return orThrow (countedAlignedAlloc (size, align)); }
void* operator new (std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept { return countedAlignedAlloc (size, align); }
void* operator new[] (std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept { return countedAlignedAlloc (size, align); }

// Every form frees with std::free, which accepts memory from both malloc and aligned_alloc.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }

namespace
{
using namespace testutils;

struct AllocationWatch
{
    // The count restarts at 0 with each watch.
    AllocationWatch() { allocations = 0; watching = true; }
    // Counting stops when the watch leaves scope at the end of each loop pass, before the next
    // parameter write and MIDI buffer.
    ~AllocationWatch() { watching = false; }
    long count() const { return allocations; }
};

// Every parameter at its lowest and at its highest legal value, one after the other.
std::vector<std::pair<juce::String, float>> parameterExtremes (LumivoxAudioProcessor& p)
{
    std::vector<std::pair<juce::String, float>> extremes;
    for (auto* id : ParamIDs::all)
    {
        // Values come from the parameter's normalisable range, in its own units.
        const auto& range = param (p, id).getNormalisableRange();
        extremes.push_back ({ id, range.start });
        extremes.push_back ({ id, range.end });
    }
    return extremes;
}

// A dense MIDI stream: chords, repeated notes, steals, releases, all notes off and all
// sound off, extreme notes and velocities, and messages the synth ignores.
juce::MidiBuffer denseMidi (int block, int blockSize)
{
    juce::MidiBuffer midi;
    for (int i = 0; i < 12; ++i)
    {
        // Notes and velocities vary with the block. Block 0 gives notes 0, 11, 22 and so on, and
        // velocities always fall in 1 to 127, never 0.
        const int note = (block * 37 + i * 11) % 128;
        midi.addEvent (juce::MidiMessage::noteOn (1 + i % 16, note, (juce::uint8) (1 + (block * 13 + i * 29) % 127)), (i * 7) % blockSize);
        // For i = 0, 3, 6 and 9, a note-off goes to note + 5 on channel 1, whether or not that
        // note is sounding.
        if (i % 3 == 0)
            midi.addEvent (juce::MidiMessage::noteOff (1, (note + 5) % 128), (i * 11) % blockSize);
    }
    midi.addEvent (juce::MidiMessage::noteOn (1, 127, (juce::uint8) 127), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 0, (juce::uint8) 1), 0);
    // 16383 is the pitch wheel's highest value.
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 16383), 3);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 127), 4);
    // Controller 123 is all notes off and controller 120 is all sound off. They come on blocks 3,
    // 10, 17… and 5, 16, 27… respectively.
    if (block % 7 == 3)
        midi.addEvent (juce::MidiMessage::controllerEvent (2, 123, 0), blockSize / 2);
    if (block % 11 == 5)
        midi.addEvent (juce::MidiMessage::controllerEvent (3, 120, 0), blockSize / 3);
    // Adds a system-exclusive message at sample 1.
    const juce::uint8 sysex[] = { 0xf0, 0x7e, 0x7f, 0x09, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0xf7 };
    midi.addEvent (sysex, (int) sizeof (sysex), 1);
    return midi;
}

// A denormal is non-zero but smaller in magnitude than FLT_MIN.
bool isDenormal (float x) { return x != 0.0f && std::abs (x) < FLT_MIN; }

TEST (RealTimeSafety, ProcessBlockNeverAllocates)
{
    auto p = makePreparedProcessor (48000.0, 11);
    const auto extremes = parameterExtremes (*p);
    juce::AudioBuffer<float> buffer (2, 512);

    long total = 0;
    for (int block = 0; block < 400; ++block)
    {
        // Parameter writes happen outside the watch: they are the message thread's work.
        const auto& [id, value] = extremes[(size_t) block % extremes.size()];
        setRaw (*p, id, value);
        if (block % 50 == 49)
            setRaw (*p, "tilt", (float) (block % 200) - 100.0f);
        auto midi = denseMidi (block, 512);
        // Blocks are 0 samples long when block % 9 is 0. Otherwise they are 512, 412, 312, 212 or
        // 112 samples by block % 5, so block 1 has 412.
        const int n = block % 9 == 0 ? 0 : 512 - (block % 5) * 100;

        AllocationWatch watch;
        // The view wraps the existing channel memory at length n. It is built inside the watch, so
        // anything its construction allocates is counted too.
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, n);
        p->processBlock (view, midi);
        total += watch.count();
    }
    EXPECT_EQ (total, 0);
}

TEST (RealTimeSafety, OutputStaysFiniteAndFreeOfDenormalsAtEveryExtreme)
{
    for (const double rate : { 22050.0, 44100.0, 96000.0 })
    {
        auto p = makePreparedProcessor (rate, 13);
        const auto extremes = parameterExtremes (*p);
        // The fixed seed makes the random corners the same on every run.
        juce::Random random (99);

        for (int block = 0; block < 600; ++block)
        {
            // Sweep single extremes first, then random corners of the whole parameter space.
            if (block < (int) extremes.size())
            {
                setRaw (*p, extremes[(size_t) block].first, extremes[(size_t) block].second);
            }
            else
            {
                for (const auto& [id, value] : extremes)
                    if (random.nextInt (4) == 0)
                        setRaw (*p, id, value);
            }

            // Each block is 256 samples with that block's dense MIDI.
            const auto out = runBlock (*p, 256, denseMidi (block, 256));
            for (size_t i = 0; i < out.size(); ++i)
            {
                ASSERT_TRUE (std::isfinite (out.left[i]) && std::isfinite (out.right[i])) << "rate " << rate << ", block " << block;
                ASSERT_FALSE (isDenormal (out.left[i]) || isDenormal (out.right[i])) << "rate " << rate << ", block " << block;
            }
        }
    }
}
} // namespace
