// lumivox-state: reads the synthesizer state that the standalone app keeps in its settings
// file, and makes such a state from chosen parameter values.
//
//   lumivox-state decode <settings-file>   prints "id=value" for all 25 parameters as a new
//                                          processor holds them after loading the stored state
//   lumivox-state encode [id=value ...]    prints the "filterState" text of a processor with
//                                          those values (the others at their defaults)

#include "StateValues.h"
#include "StoredState.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdlib>
#include <iostream>

namespace
{
constexpr int exitBadData = 1;
constexpr int exitBadUsage = 2;

int fail (const juce::String& message, int exitCode)
{
    std::cerr << "lumivox-state: " << message << std::endl;
    return exitCode;
}

int usage()
{
    return fail ("usage: lumivox-state decode <settings-file> | lumivox-state encode [id=value ...]",
                 exitBadUsage);
}

bool parseFiniteFloat (const juce::String& text, float& value)
{
    const auto utf8 = text.trim().toStdString();

    if (utf8.empty())
        return false;

    char* end = nullptr;
    value = std::strtof (utf8.c_str(), &end);
    return end == utf8.c_str() + utf8.size() && std::isfinite (value);
}

int decode (const juce::File& settingsFile)
{
    const auto stored = readStoredState (settingsFile);

    if (stored.error.isNotEmpty())
        return fail (stored.error, exitBadData);

    const auto values = valuesAfterLoading (stored.block);

    if (! values.has_value())
        return fail ("the processor ignores the state block in " + settingsFile.getFullPathName(),
                     exitBadData);

    for (const auto& [id, value] : *values)
        std::cout << id << '=' << formatValue (value) << '\n';

    return 0;
}

int encode (const juce::StringArray& assignments)
{
    StateValues values;

    for (const auto& assignment : assignments)
    {
        const auto id = assignment.upToFirstOccurrenceOf ("=", false, false);
        float value = 0.0f;

        if (! assignment.contains ("=") || id.isEmpty())
            return fail ("\"" + assignment + "\" is not of the form id=value", exitBadUsage);

        if (! parseFiniteFloat (assignment.fromFirstOccurrenceOf ("=", false, false), value))
            return fail ("the value in \"" + assignment + "\" is not a finite number", exitBadUsage);

        values.emplace_back (id, value);
    }

    const auto encoded = blockWithValues (values);

    if (encoded.error.isNotEmpty())
        return fail (encoded.error, exitBadUsage);

    std::cout << encoded.block.toBase64Encoding() << '\n';
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    if (args.isEmpty())
        return usage();

    // The processor's parameter tree runs a timer, which needs the message system.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const auto command = args[0];
    args.remove (0);

    if (command == "decode" && args.size() == 1)
        return decode (juce::File::getCurrentWorkingDirectory().getChildFile (args[0]));

    if (command == "encode")
        return encode (args);

    return usage();
}
