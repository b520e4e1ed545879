#!/usr/bin/env python3
"""Writes phrase.mid, the short phrase that `make demo` renders: five bars in A minor at
128 bpm with a ritardando into the last chord. Format 1: track 0 holds the tempo map,
then chords on channel 1, bass on channel 2 and an arpeggiated lead on channel 3, so the
demo can play each part through its own preset with --channels.

Run it again after changing the phrase: python3 demo/make-phrase.py
"""
import os
import struct

PPQ = 480
BAR = 4 * PPQ
EIGHTH = PPQ // 2


def variable_length(value):
    groups = [value & 0x7F]
    value >>= 7
    while value:
        groups.append((value & 0x7F) | 0x80)
        value >>= 7
    return bytes(reversed(groups))


def track(events):
    """events: (tick, bytes); stable-sorted by tick, so equal ticks keep the order given."""
    body = b""
    now = 0
    for tick, data in sorted(events, key=lambda e: e[0]):
        body += variable_length(tick - now) + data
        now = tick
    body += variable_length(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(body)) + body


def tempo(tick, bpm):
    return (tick, b"\xff\x51\x03" + struct.pack(">I", round(60_000_000 / bpm))[1:])


def name(text):
    data = text.encode("ascii")
    return (0, b"\xff\x03" + variable_length(len(data)) + data)


def note(channel, start, length, pitch, velocity):
    return [(start, bytes([0x90 | (channel - 1), pitch, velocity])),
            (start + length, bytes([0x80 | (channel - 1), pitch, 0]))]


CHORDS = [(57, 60, 64), (57, 60, 65), (55, 60, 64), (55, 59, 62), (57, 60, 64)]
ROOTS = [45, 41, 48, 43, 45]
LEAD = [
    [76, 72, 69, 72, 76, 81, 79, 76],
    [77, 72, 69, 72, 77, 81, 79, 77],
    [76, 72, 67, 72, 76, 79, 77, 76],
    [74, 71, 67, 71, 74, 79, 77, 74],
]

tempo_track = [name("Lumivox demo phrase"), tempo(0, 128)]
for beat, bpm in enumerate([112, 98, 86, 76]):
    tempo_track.append(tempo(4 * BAR + beat * PPQ, bpm))

chords, bass, lead = [name("chords")], [name("bass")], [name("lead")]
for bar, chord in enumerate(CHORDS):
    start = bar * BAR
    last = bar == len(CHORDS) - 1
    for pitch in chord:
        chords += note(1, start, BAR if last else BAR - EIGHTH // 2, pitch, 84)
    if last:
        bass += note(2, start, BAR, ROOTS[bar] - 12, 110)
        lead += note(3, start, BAR, 81, 100)
        continue
    for step in range(8):
        pitch = ROOTS[bar] - 12 + (12 if step % 2 else 0)
        bass += note(2, start + step * EIGHTH, EIGHTH * 3 // 4, pitch, 112 if step % 4 == 0 else 92)
        lead += note(3, start + step * EIGHTH, EIGHTH * 2 // 3, LEAD[bar][step], 104 if step % 2 == 0 else 88)

header = b"MThd" + struct.pack(">IHHH", 6, 1, 4, PPQ)
data = header + track(tempo_track) + track(chords) + track(bass) + track(lead)

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "phrase.mid"), "wb") as f:
    f.write(data)
