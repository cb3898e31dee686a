"""Reads how long a standard MIDI file lasts, following its tempo changes."""

import struct


def _VarLen(data, at):
    value = 0
    while True:
        byte = data[at]
        at += 1
        value = (value << 7) | (byte & 0x7F)
        if not byte & 0x80:
            return value, at


def _Events(track):
    """Yields (tick, tempo or None, is_end) for the meta events that matter, skipping every other event."""
    at, tick, status = 0, 0, 0
    while at < len(track):
        delta, at = _VarLen(track, at)
        tick += delta
        byte = track[at]
        if byte & 0x80:
            status = byte
            at += 1
        if status == 0xFF:
            kind = track[at]
            length, at = _VarLen(track, at + 1)
            payload = track[at:at + length]
            at += length
            if kind == 0x51 and length == 3:
                yield tick, int.from_bytes(payload, "big"), False
            elif kind == 0x2F:
                yield tick, None, True
                return
        elif status in (0xF0, 0xF7):
            length, at = _VarLen(track, at)
            at += length
        else:
            # Channel messages: program change and channel pressure carry one data byte, the others two. A running
            # status reuses the last status byte, and then the first data byte was not consumed above.
            at += 1 if status & 0xF0 in (0xC0, 0xD0) else 2
    yield tick, None, True


def Length(path):
    """The time in seconds from the start to the end of the last track, taken to the nearest sixteenth note.

    abc2midi ends a track a few ticks after the tune's last beat; the rounding gives the tune's own length back.
    """
    data = open(path, "rb").read()
    if data[:4] != b"MThd":
        raise ValueError(f"{path}: not a MIDI file")
    header_length = struct.unpack(">I", data[4:8])[0]
    _format, track_count, division = struct.unpack(">HHH", data[8:14])
    if division & 0x8000:
        raise ValueError(f"{path}: time code division is not supported")
    at = 8 + header_length
    tempos = []  # (tick, microseconds per quarter)
    end_tick = 0
    for _ in range(track_count):
        if data[at:at + 4] != b"MTrk":
            raise ValueError(f"{path}: damaged track")
        length = struct.unpack(">I", data[at + 4:at + 8])[0]
        for tick, tempo, is_end in _Events(data[at + 8:at + 8 + length]):
            if tempo is not None:
                tempos.append((tick, tempo))
            if is_end:
                end_tick = max(end_tick, tick)
        at += 8 + length
    grid = max(division // 4, 1)
    end_tick = (end_tick + grid // 2) // grid * grid
    tempos.sort()
    seconds, last_tick, tempo = 0.0, 0, 500000
    for tick, next_tempo in tempos:
        if tick >= end_tick:
            break
        seconds += (tick - last_tick) * tempo / division / 1e6
        last_tick, tempo = tick, next_tempo
    return seconds + (end_tick - last_tick) * tempo / division / 1e6
