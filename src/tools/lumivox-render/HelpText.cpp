/*
 * Returns the fixed usage text that --help prints. Several of the facts it states match values in
 * the other files. The exit codes 0, 1, 2 and 130 match the constants in Main.cpp, and the 4-hour
 * limit matches longestRenderHours there. Controllers 120 and 123 are the only controllers
 * synthActsOn keeps. Refusing format 2 files matches loadMidiFile, and RIFF "RMID" files are
 * unwrapped by findWrappedMidiFile. Changing one of these values means changing the text as well,
 * because nothing ties them together.
 */
#include "HelpText.h"

juce::String getHelpText()
{
    // A raw string literal keeps the quotes, line breaks and indentation exactly as written; it
    // ends at the first )" sequence, so the text must never contain one.
    return R"(lumivox-render: play a MIDI file through Lumivox and write the sound to a WAV file.

Usage:
  lumivox-render IN.mid -o OUT.wav [options]
  lumivox-render --list-presets
  lumivox-render --list-parameters [--state FILE] [--preset NAME|INDEX] [--set id=value ...]

The sound starts from the default patch; then --state, then --preset, then every --set
in the order given, each on top of the last (whatever order the flags are typed in).

Sound:
  --preset NAME|INDEX  a factory preset, by name (any letter case) or bank index 0-39
  --state FILE         a state file as the app's "Save current state..." writes it
  --set id=value       one parameter, as a number in the parameter's own units (%, Hz,
                       s, dB, saw count) or, for a choice, the choice's name or index;
                       repeat for more: --set filter_cutoff=1200 --set mode=Swarm

Rendering:
  -o, --output FILE    the WAV file to write (stereo); written under a temporary name
                       beside it and renamed at the end, so a failed render leaves nothing
  --rate HZ            sample rate, 8000 to 384000 (default 48000)
  --block N            largest block handed to the synth, 1 to 65536 samples (default
                       512); blocks are also cut at every note and controller 120/123,
                       so each starts on its own sample whatever the block size
  --bits 16|24|32f     sample format (default 24); 32f is floating point and never clips
  --tail SECONDS       after the last MIDI event, render on until every voice is silent,
                       but at most this long (default 8, the longest release). A file
                       without notes gives this much silence.
  --seed N             make the render repeatable: the same input and seed give the
                       same bytes (without it, every render differs slightly, as live)
  --channels LIST      play only these MIDI channels, such as 1,2 or 1-4,10 (default
                       all); all played channels reach the one synth

Output:
  -q, --quiet          print nothing but errors
  --list-presets       list the factory presets: index, category, name
  --list-parameters    list the parameters: identifier, name, range, default, unit, and
                       the value a render with the given --state/--preset/--set would use
  -h, --help           this text

MIDI: Standard MIDI Files of format 0 and 1 (also inside a RIFF "RMID" file); all tracks
are merged and the tempo map is followed. Event times are exact: an event halfway between
two samples goes to the later one. Events at the same moment keep the order they have in
the file. The synth plays note-on and note-off and obeys controllers 120 and 123 (all
sound off, all notes off); it ignores every other message. A damaged file is refused with
the place where it breaks. Renders are limited to 4 hours: a file whose last note or
controller 120/123 comes later is refused.

Levels: nothing in the synth limits its output, and a dense chord can peak well above
0 dBFS. 16- and 24-bit files then clip; the tool counts clipped samples and warns. Use
--bits 32f, or lower output_gain (--set output_gain=-18).

On a terminal, progress is shown on stderr; a summary line ends every render.
Exit codes: 0 done, 1 the file could not be written to the end, 2 bad input (nothing is
written), 130 interrupted.

Example:
  lumivox-render phrase.mid -o phrase.wav --preset "Trance Lead" --set amp_release=0.8 --seed 1
)";
}
