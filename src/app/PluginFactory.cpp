#include "app/PluginFactory.h"
#include "processor/PluginProcessor.h"

// The wrappers (standalone app, VST3, LV2) create the synthesizer through this.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new LumivoxAudioProcessor();
}
