/*
 * Parses the renderer's command line into RenderOptions and a single error message. Parser walks
 * the arguments once and sends each one to positional, switch or value handling. The first failure
 * is kept and ends the walk, and once() refuses a flag given twice. Value flags check their text
 * against fixed limits here, so every value that reaches the options is within range.
 */
#include "RenderOptions.h"
#include "CloseMatches.h"
#include "NumberText.h"

namespace
{
// --rate takes whole hertz between these bounds, --block takes whole samples up to maxBlock, and
// --tail takes any number of seconds up to an hour.
constexpr double minRate = 8000.0, maxRate = 384000.0;
constexpr int maxBlock = 65536;
constexpr double maxTailSeconds = 3600.0;

// Flags that take a value, either as the next argument or after "=" in the long form, and flags
// that stand alone.
const juce::StringArray valueFlags { "-o", "--output", "--preset", "--state", "--set", "--rate", "--block",
                                     "--bits", "--tail", "--seed", "--channels" };
const juce::StringArray switchFlags { "-q", "--quiet", "-h", "--help", "--list-presets", "--list-parameters" };

juce::String quoted (const juce::String& s) { return "\"" + s + "\""; }

// "1,2,10" or ranges such as "1-4,10": MIDI channels 1 to 16.
std::optional<juce::uint32> parseChannels (const juce::String& text)
{
    juce::uint32 mask = 0;
    for (auto part : juce::StringArray::fromTokens (text, ",", ""))
    {
        part = part.trim();
        // Because the search starts at index 1, a part such as "-3" has no range dash; it parses
        // as -3 and fails the channel check.
        const auto dash = part.indexOfChar (1, '-'); // a leading '-' is a sign, not a range
        const auto first = parseInteger (dash > 0 ? part.substring (0, dash) : part);
        const auto last = parseInteger (dash > 0 ? part.substring (dash + 1) : part);

        if (! first || ! last || *first < 1 || *last > 16 || *first > *last)
            return std::nullopt;

        // Channel n sets bit n - 1: "1-4,10" sets bits 0 to 3 and bit 9, a mask of 0x20F.
        for (auto channel = *first; channel <= *last; ++channel)
            mask |= 1u << (channel - 1);
    }
    // Text with no parts leaves the mask empty, and an empty mask is refused just like a bad part.
    return mask == 0 ? std::nullopt : std::optional<juce::uint32> (mask);
}

struct Parser
{
    RenderOptions options;
    juce::String error;
    juce::StringArray seen;

    // Keeps only the first message, so a later failure never replaces the one reported. It always
    // returns false, so callers can return its result.
    bool fail (const juce::String& message)
    {
        if (error.isEmpty())
            error = message;
        return false;
    }

    // Callers pass the long name for -o, so giving both -o and --output counts as a repeat.
    bool once (const juce::String& flag)
    {
        if (seen.contains (flag))
            return fail (flag + " is given twice");
        seen.add (flag);
        return true;
    }

    bool takeValue (const juce::String& flag, const juce::String& value)
    {
        if (flag == "-o" || flag == "--output")
        {
            if (! once ("--output")) return false;
            options.outputPath = value;
        }
        else if (flag == "--preset")
        {
            if (! once (flag)) return false;
            options.preset = value.trim();
            if (options.preset.isEmpty())
                return fail ("--preset needs a preset name or index (see --list-presets)");
        }
        else if (flag == "--state")
        {
            if (! once (flag)) return false;
            options.statePath = value;
        }
        else if (flag == "--set")
        {
            // --set is the only value flag that may repeat. Each assignment is kept as text for
            // later, and here it is checked only for an '='.
            if (! value.containsChar ('='))
                return fail ("--set " + value + ": expected id=value, for example --set filter_cutoff=1200");
            options.assignments.add (value);
        }
        else if (flag == "--rate")
        {
            if (! once (flag)) return false;
            // Parsed as an integer, so "44100.5" is refused.
            const auto rate = parseInteger (value);
            if (! rate || *rate < (juce::int64) minRate || *rate > (juce::int64) maxRate)
                return fail ("--rate " + value + ": expected a sample rate in Hz from 8000 to 384000");
            options.sampleRate = (double) *rate;
        }
        else if (flag == "--block")
        {
            if (! once (flag)) return false;
            const auto block = parseInteger (value);
            if (! block || *block < 1 || *block > maxBlock)
                return fail ("--block " + value + ": expected a block size from 1 to " + juce::String (maxBlock) + " samples");
            options.blockSize = (int) *block;
        }
        else if (flag == "--bits")
        {
            if (! once (flag)) return false;
            const auto bits = value.trim().toLowerCase();
            if (bits == "16")       options.format = SampleFormat::int16;
            else if (bits == "24")  options.format = SampleFormat::int24;
            else if (bits == "32f") options.format = SampleFormat::float32;
            else return fail ("--bits " + value + ": expected 16, 24 or 32f");
        }
        else if (flag == "--tail")
        {
            if (! once (flag)) return false;
            const auto tail = parseNumber (value);
            // Fractional seconds are accepted, and 0 means no tail.
            if (! tail || *tail < 0.0 || *tail > maxTailSeconds)
                return fail ("--tail " + value + ": expected seconds from 0 to " + juce::String ((int) maxTailSeconds));
            options.tailSeconds = *tail;
        }
        else if (flag == "--seed")
        {
            if (! once (flag)) return false;
            const auto seed = parseInteger (value);
            if (! seed)
                return fail ("--seed " + value + ": expected a whole number");
            // Any whole number that fits in a long long is accepted, negative ones included.
            options.seed = *seed;
        }
        else if (flag == "--channels")
        {
            if (! once (flag)) return false;
            const auto mask = parseChannels (value);
            if (! mask)
                return fail ("--channels " + value + ": expected MIDI channels 1 to 16, such as 1,2 or 1-4,10");
            options.channelMask = *mask;
        }
        return true;
    }

    bool takeSwitch (const juce::String& flag)
    {
        if (flag == "-q" || flag == "--quiet")  options.quiet = true;
        else if (flag == "-h" || flag == "--help") options.showHelp = true;
        else if (flag == "--list-presets")   options.listPresets = true;
        else if (flag == "--list-parameters") options.listParameters = true;
        return true;
    }

    bool takePositional (const juce::String& argument)
    {
        if (options.inputPath.isNotEmpty())
            return fail ("only one MIDI file can be rendered at a time (got " + quoted (options.inputPath)
                         + " and " + quoted (argument) + ")");
        options.inputPath = argument;
        return true;
    }

    void run (const juce::StringArray& args)
    {
        bool onlyPositional = false;

        // The loop ends at the first failure, because error is no longer empty.
        for (int i = 0; i < args.size() && error.isEmpty(); ++i)
        {
            const auto& arg = args[i];

            // Any argument not starting with '-', a lone "-", and every argument after "--" is
            // positional.
            if (onlyPositional || ! arg.startsWith ("-") || arg == "-")
            {
                takePositional (arg);
                continue;
            }
            if (arg == "--")
            {
                onlyPositional = true;
                continue;
            }

            // "--rate=44100" is the same as "--rate 44100".
            const bool inlineValue = arg.startsWith ("--") && arg.containsChar ('=');
            const auto flag = inlineValue ? arg.upToFirstOccurrenceOf ("=", false, false) : arg;

            // A switch written with "=" is not treated as a switch: "--quiet=1" falls through and
            // is reported as an unknown option.
            if (switchFlags.contains (flag) && ! inlineValue)
            {
                takeSwitch (flag);
            }
            else if (valueFlags.contains (flag))
            {
                // Otherwise the next argument is the value unless it starts with "--", so "--seed
                // -5" works while "--tail --quiet" reports a missing value. Only long flags have
                // an inline form, so "-o=x" is an unknown option.
                if (inlineValue)
                    takeValue (flag, arg.fromFirstOccurrenceOf ("=", false, false));
                else if (i + 1 >= args.size() || args[i + 1].startsWith ("--"))
                    fail (flag + " needs a value");
                else
                    takeValue (flag, args[++i]);
            }
            else
            {
                juce::StringArray all (valueFlags);
                all.addArray (switchFlags);
                // Only the single closest flag is suggested.
                const auto close = findCloseMatches (flag, all, 1);
                fail ("unknown option " + flag + (close.isEmpty() ? juce::String() : " (did you mean " + close[0] + "?)")
                      + "; see --help");
            }
        }
    }
};
} // namespace

// On failure, the options hold whatever was parsed before the error, returned together with the
// message.
ParsedCommandLine parseCommandLine (const juce::StringArray& arguments)
{
    Parser parser;
    parser.run (arguments);
    return { parser.options, parser.error };
}

int bitsPerSample (SampleFormat format)
{
    // float32 is the only remaining format, so it falls through to 32.
    return format == SampleFormat::int16 ? 16 : format == SampleFormat::int24 ? 24 : 32;
}

juce::String describeFormat (SampleFormat format)
{
    return format == SampleFormat::float32 ? juce::String ("32-bit float") : juce::String (bitsPerSample (format)) + "-bit";
}
