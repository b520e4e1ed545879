#include "editor/WaveformPreviewComponent.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

// One paint of the waveform preview at its size in the editor (computing the picture and drawing
// it), as the message thread does it about 30 times a second.
static void previewPaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    LumivoxAudioProcessor processor;
    // A heavy stack: the most saws, all detuned, so the figure is the worst case.
    for (const auto& [id, value] : { std::pair { "voices", 24.0f }, std::pair { "detune", 60.0f } })
        if (auto* parameter = processor.valueTreeState.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));

    WaveformPreviewComponent preview (processor);
    preview.setSize (892, 100);
    juce::Image image (juce::Image::ARGB, 892, 100, true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        preview.paint (g);
        benchmark::DoNotOptimize (image.getPixelAt (446, 50));
    }
}
BENCHMARK (previewPaint)->Name ("preview-paint")->Unit (benchmark::kMicrosecond);
