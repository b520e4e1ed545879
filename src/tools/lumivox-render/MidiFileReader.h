#pragma once

// Reads Standard MIDI Files from bytes that come from anywhere. Plain C++ with no framework,
// so that it can be fuzzed on its own: every length is checked against what is there, time
// and memory are linear in the file's size, and a file that breaks the format is refused
// with the reason rather than half-read.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A channel message (status 0x80 to 0xef) at its tick. Running status has been resolved:
// bytes[0] is always the status byte.
struct MidiFileEvent
{
    std::uint64_t tick;
    std::uint8_t bytes[3];
    std::uint8_t size; // 2 or 3
};

struct MidiFileTempo
{
    std::uint64_t tick;
    std::uint32_t microsecondsPerQuarter; // never 0
};

struct MidiFileContent
{
    int format = 0;
    std::uint16_t division = 0; // the header's word: ticks per quarter, or SMPTE when bit 15 is set
    int trackCount = 0;

    // All tracks' channel messages and tempo changes, track after track, each track in the
    // file's own order (so events that share a tick keep the order they were written in).
    std::vector<MidiFileEvent> events;
    std::vector<MidiFileTempo> tempos;
};

enum class MidiFileProblem
{
    none,
    notMidi,            // neither "MThd" nor a RIFF "RMID" wrapper at the start
    tooLarge,           // more than largestMidiFileBytes
    damaged,            // starts like a MIDI file but breaks its rules; see detail
    unusableDivision    // a time division that gives no tick length
};

struct MidiFileReadResult
{
    MidiFileProblem problem = MidiFileProblem::none;
    std::string detail; // for damaged files: what is wrong and where

    bool ok() const { return problem == MidiFileProblem::none; }
};

// Far more than any performance needs; it also keeps tick sums far inside 64 bits (each
// delta time is below 2^28, so a file of this size cannot reach 2^54 ticks).
constexpr std::size_t largestMidiFileBytes = 64u * 1024u * 1024u;

// Formats 0, 1 and 2 are read alike (what to do with format 2 is the caller's choice).
// Meta events other than tempo, and system exclusive messages, are checked and skipped;
// a tempo event that is not exactly three bytes, or that gives a tempo of 0, is passed
// over as if it were absent. On failure the content is left empty.
MidiFileReadResult readMidiFile (const std::uint8_t* data, std::size_t size, MidiFileContent& content);

// The division's two forms: ticks per quarter note (bit 15 clear), or frames per second
// in the high byte as a negative number and ticks per frame in the low byte. Usable means
// it gives ticks a length: at least one tick per quarter or per frame, and 24, 25, 29 (for
// 29.97 drop-frame) or 30 frames per second.
inline bool isSmpteDivision (std::uint16_t division) { return (division & 0x8000) != 0; }
inline int smpteFramesPerSecond (std::uint16_t division) { return -(int) (std::int8_t) (division >> 8); }
inline int smpteTicksPerFrame (std::uint16_t division) { return division & 0xff; }
bool isUsableDivision (std::uint16_t division);
