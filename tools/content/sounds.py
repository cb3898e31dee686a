"""Sound effects: small recipes of tones and noises, rendered with sox and mixed into one WAV file.

A recipe has one instruction a line; # starts a comment.

    tone <wave> <frequency> <seconds> [options]   wave: sine, square, triangle, sawtooth, trapezium
    noise <colour> <seconds> [options]             colour: white, pink, brown
    volume <dB>                                    the whole effect's gain, applied after mixing

A frequency is a number of hertz, or a sweep FROM-TO (straight) or FROM:TO (even steps of pitch). Each tone or noise is
one layer, mixed with the others; its options are `at <seconds>` (when it starts), `gain <dB>`, `fade <in> <out>`
(seconds), `lowpass <hertz>` and `highpass <hertz>`.
"""

import os
import re
import shutil
import subprocess
import tempfile

from errors import ContentError, MissingTool

RATE = 44100
WAVES = {"sine", "square", "triangle", "sawtooth", "trapezium"}
NOISES = {"white": "whitenoise", "pink": "pinknoise", "brown": "brownnoise"}
FREQUENCY = re.compile(r"^\d+(\.\d+)?([-:]\d+(\.\d+)?)?$")
OPTIONS = {"at": 1, "gain": 1, "fade": 2, "lowpass": 1, "highpass": 1}


def CheckTools():
    if shutil.which("sox") is None:
        raise MissingTool("sox", "sox")


def Parse(source, text):
    """Returns (layers, volume). Each layer is a dict of kind, wave, frequency, seconds and its options."""
    layers, volume = [], 0.0
    for number, line in enumerate(text.splitlines(), 1):
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        try:
            if words[0] == "volume" and len(words) == 2:
                volume = _Number(words[1], "volume")
            elif words[0] == "tone":
                layers.append(_Layer(words, 4))
            elif words[0] == "noise":
                layers.append(_Layer(words, 3))
            else:
                raise ValueError(f'"{words[0]}" is not tone, noise or volume with one value')
        except ValueError as error:
            raise ContentError(source, str(error), number) from None
    if not layers:
        raise ContentError(source, "the recipe has no tone or noise")
    return layers, volume


def _Layer(words, fixed):
    if len(words) < fixed:
        raise ValueError(f"{words[0]} needs {fixed - 1} values")
    layer = {"kind": words[0], "at": 0.0, "gain": 0.0, "fade": (0.0, 0.0)}
    if words[0] == "tone":
        if words[1] not in WAVES:
            raise ValueError(f'"{words[1]}" is not a wave: ' + ", ".join(sorted(WAVES)))
        if not FREQUENCY.match(words[2]):
            raise ValueError(f'"{words[2]}" is not a frequency (440, 440-880 or 440:880)')
        layer["wave"], layer["frequency"] = words[1], words[2]
    else:
        if words[1] not in NOISES:
            raise ValueError(f'"{words[1]}" is not a noise: ' + ", ".join(NOISES))
        layer["wave"] = NOISES[words[1]]
    layer["seconds"] = _Number(words[fixed - 1], "length")
    if layer["seconds"] <= 0:
        raise ValueError("a layer's length must be above 0")
    rest = words[fixed:]
    while rest:
        name = rest[0]
        if name not in OPTIONS:
            raise ValueError(f'"{name}" is not an option: ' + ", ".join(OPTIONS))
        count = OPTIONS[name]
        if len(rest) < 1 + count:
            raise ValueError(f"{name} needs {count} value(s)")
        values = [_Number(value, name) for value in rest[1:1 + count]]
        layer[name] = tuple(values) if count > 1 else values[0]
        rest = rest[1 + count:]
    fade_in, fade_out = layer["fade"]
    if fade_in < 0 or fade_out < 0 or fade_in + fade_out > layer["seconds"] or layer["at"] < 0:
        raise ValueError("fades and start must not be negative, and the fades must fit in the layer")
    return layer


def _Number(text, what):
    try:
        return float(text)
    except ValueError:
        raise ValueError(f'{what}: "{text}" is not a number') from None


def Build(source, path, target):
    with open(path, encoding="utf-8") as file:
        layers, volume = Parse(source, file.read())
    with tempfile.TemporaryDirectory(prefix="vesk-sound-") as work:
        parts = []
        for index, layer in enumerate(layers):
            part = os.path.join(work, f"{index}.wav")
            command = ["sox", "-R", "-n", "-r", str(RATE), "-c", "1", "-b", "16", part, "synth", str(layer["seconds"]),
                       layer["wave"]]
            if "frequency" in layer:
                command.append(layer["frequency"])
            # The gain comes before the filters: a filter's overshoot on a full-scale wave (noise, a square) would
            # clip inside the layer, however low the layer's gain.
            command += ["gain", str(layer["gain"])]
            if "lowpass" in layer:
                command += ["lowpass", str(layer["lowpass"])]
            if "highpass" in layer:
                command += ["highpass", str(layer["highpass"])]
            fade_in, fade_out = layer["fade"]
            if fade_in or fade_out:
                command += ["fade", "q", str(fade_in), str(layer["seconds"]), str(fade_out)]
            command += ["pad", str(layer["at"])]
            _Run(source, command)
            parts.append(part)
        mixed = ["sox", "-R"]
        if len(parts) > 1:
            mixed.append("-m")
            for part in parts:
                mixed += ["-v", "1", part]
        else:
            mixed += parts
        _Run(source, mixed + ["-b", "16", target, "gain", str(volume)])


def _Run(source, command):
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        raise ContentError(source, "sox: " + result.stderr.strip())
    if "clipped" in result.stderr:
        raise ContentError(source, "the effect clips: lower the gains or the volume")
