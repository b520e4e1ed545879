/*
 * Defines the benchmark scenes and the two drivers that render them block by block: one through
 * the plug-in processor, one through the reference per-sample model. Both drivers replay a scene's
 * events in a loop through a Timeline and use the same fixed random seed. Both render warm-up
 * blocks in their constructors, so a benchmark's timed loop starts from a sounding state for
 * either.
 */
#include "SceneDrivers.h"

namespace benchscenes
{
namespace
{
constexpr juce::int64 seed = 1;
// 20 blocks of 512 samples are 10240 samples, about 0.21 s at 48 kHz.
constexpr int warmUpBlocks = 20;

class Timeline
{
public:
    Timeline (const Scene& scene)
        : events (scene.events()), loopLength ((juce::int64) (scene.loopSeconds * sampleRate)) {}

    juce::MidiBuffer nextBlock()
    {
        // The position wraps at the loop length: with a 3 s loop (144000 samples), the block at
        // position 144384 reads events from sample 384 onwards.
        auto midi = scenes::eventsInBlock (events, position % loopLength, blockSize);
        position += blockSize;
        return midi;
    }

private:
    std::vector<scenes::TimedMessage> events;
    juce::int64 loopLength;
    juce::int64 position = 0;
};

class EngineDriver : public SceneDriver
{
public:
    explicit EngineDriver (const Scene& scene) : timeline (scene)
    {
        scene.setUp (processor);
        // Using the same seed as the literal model lets both render the same random choices on
        // every run.
        processor.getRandomSource().useFixedSeed (seed);
        processor.prepareToPlay (sampleRate, blockSize);
        for (int i = 0; i < warmUpBlocks; ++i)
            renderBlock();
    }

    void renderBlock() override
    {
        auto midi = timeline.nextBlock();
        processor.processBlock (buffer, midi);
    }

    float firstSample() const override { return buffer.getSample (0, 0); }

private:
    LumivoxAudioProcessor processor;
    juce::AudioBuffer<float> buffer { 2, blockSize };
    Timeline timeline;
};

class LiteralModelDriver : public SceneDriver
{
public:
    explicit LiteralModelDriver (const Scene& scene) : timeline (scene)
    {
        // The processor only turns the scene's parameter settings into engine units.
        LumivoxAudioProcessor processor;
        scene.setUp (processor);
        // The parameter snapshot and output gain are copied out, so the temporary processor can go
        // when the constructor ends.
        params = processor.readParamSnapshot();
        gainDb = processor.valueTreeState.getRawParameterValue ("output_gain")->load();
        model = std::make_unique<ReferenceSynth> (sampleRate, seed, params, gainDb);
        for (int i = 0; i < warmUpBlocks; ++i)
            renderBlock();
    }

    void renderBlock() override
    {
        const auto midi = timeline.nextBlock();
        model->processBlock (buffer.getWritePointer (0), buffer.getWritePointer (1), blockSize, midi, params, gainDb);
    }

    float firstSample() const override { return buffer.getSample (0, 0); }

private:
    ParamSnapshot params;
    float gainDb = 0.0f;
    std::unique_ptr<ReferenceSynth> model;
    juce::AudioBuffer<float> buffer { 2, blockSize };
    Timeline timeline;
};
} // namespace

const std::vector<Scene>& allScenes()
{
    static const std::vector<Scene> list {
        { "idle", [] (auto&) {}, [] { return std::vector<scenes::TimedMessage> {}; }, 1.0 },
        { "one-note", [] (auto&) {},
          [] { return std::vector<scenes::TimedMessage> { { 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) } }; }, 1000.0 },
        { "classic-8x24", scenes::applyClassic24, [] { return scenes::repeatedChord (sampleRate, 3.0); }, 3.0 },
        { "worst-case", scenes::applyWorstCase, [] { return scenes::repeatedChord (sampleRate, 3.0); }, 3.0 },
    };
    return list;
}

const Scene* findScene (const juce::String& name)
{
    for (const auto& scene : allScenes())
        if (name == scene.name)
            return &scene;
    return nullptr;
}

std::unique_ptr<SceneDriver> makeEngineDriver (const Scene& scene) { return std::make_unique<EngineDriver> (scene); }
std::unique_ptr<SceneDriver> makeLiteralModelDriver (const Scene& scene) { return std::make_unique<LiteralModelDriver> (scene); }
} // namespace benchscenes
