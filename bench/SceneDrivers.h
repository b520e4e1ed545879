#pragma once

#include "ReferenceSynth.h"
#include "processor/PluginProcessor.h"
#include "support/Scenes.h"

#include <functional>
#include <memory>
#include <vector>

// The benchmark's playing situations, each driven block by block through a looping timeline
// of MIDI events the way a host drives a plug-in, either through the real processor or
// through the literal per-sample model of the engine.
namespace benchscenes
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

class SceneDriver
{
public:
    virtual ~SceneDriver() = default;
    virtual void renderBlock() = 0;
    virtual float firstSample() const = 0;
};

struct Scene
{
    const char* name;
    std::function<void (LumivoxAudioProcessor&)> setUp;
    std::function<std::vector<scenes::TimedMessage>()> events;
    double loopSeconds;
};

// idle, one-note, classic-8x24 and worst-case.
const std::vector<Scene>& allScenes();
const Scene* findScene (const juce::String& name);

// A scene's driver, warmed up past the first attacks so that every voice sounds.
std::unique_ptr<SceneDriver> makeEngineDriver (const Scene& scene);
std::unique_ptr<SceneDriver> makeLiteralModelDriver (const Scene& scene);
} // namespace benchscenes
