"""Rigs: a figure cut into parts that an animation moves, and the clips every figure shares.

A figure is described by a small record (its kind, colours, hat, tool, face); `Figure` turns it into parts, each an
SVG fragment in the figure's space (see _castkit) with the joint it turns about, its parent and its place in the
drawing order. The same parts make the rig's sprites and, composed at rest, the icons, so the two cannot disagree.

Animation space has y up, so a joint at SVG (x, y) rests at (x, -y) from its parent's origin.
"""

import hashlib
import io
import subprocess

from _castkit import (Apron, Cape, Face, Foot, Hat, Ink, Mitten, Scarf, Shadow, StitchedHeart, SwimRing, Tool)
from _castspecies import SPECIES

SVG_NS = "http://www.w3.org/2000/svg"
FPS = 30
# Tower parts are drawn larger than 1.5 so they stay sharp in the enlarged views (detail popup, awakening).
PART_SCALE = 2.5


class Part:
    def __init__(self, name, svg, joint=(0, 0), parent="torso", sprite=True):
        self.name = name
        self.svg = svg
        self.joint = joint
        self.parent = parent
        self.sprite = sprite


def Figure(desc):
    """The parts of a toy, in drawing order, from its description (see Cast/towers.json)."""
    species = SPECIES[desc["kind"]]
    look = dict(species["colours"])
    look.update(desc.get("colours", {}))
    costume = desc.get("costume", "#8F7BEA")
    accent = desc.get("accent", "#FFC933")
    hands = list(species["hands"])
    parts = [Part("shadow", Shadow(species["shadow"]), parent="root")]

    hat_lift = 0
    hat = None
    if desc.get("hat"):
        hx, hy, width = species["hat"]
        svg, height = Hat(desc["hat"], width * desc.get("hatScale", 1), costume, accent, desc.get("hatTilt", 0))
        hat = Part("hat", f'<g transform="translate({hx} {hy})">{svg}</g>', (hx, hy))
        hat_lift = height * 0.6

    if desc.get("cape"):
        nx, ny = species["neck"]
        parts.append(Part("back", f'<g transform="translate({nx} {ny})">{Cape(costume, accent)}</g>', (nx, ny)))
    spread = species["feet"]
    if spread:
        for side, name in ((-1, "foot_l"), (1, "foot_r")):
            parts.append(Part(name, Foot(side * spread, -6, look["foot"]), (side * spread, -6), parent="root"))
    parts.append(Part("torso", "", (0, 0), parent="root", sprite=False))

    front_tops, back_tops = [], []
    for name, draw, (jx, jy), front, lifts in species.get("tops", ()):
        if hat is not None and name == "stem":
            continue  # an acorn's stem is under whatever it wears
        lift = hat_lift if (lifts and hat is not None) else 0
        svg = draw(look)
        if lift:
            svg = f'<g transform="translate(0 {-lift:g})">{svg}</g>'
            if name == "wick":
                svg += Ink(f'<path d="M2 -108V{-108 - lift:g}" fill="none"/>')
        (front_tops if front else back_tops).append(Part(name, svg, (jx, jy - lift)))

    tool_side = desc.get("toolHand", "r")
    hand_parts = []
    shapes = species.get("handShapes")
    # A drawn arm turns about its shoulder, where it meets the body; a round mitten about its own middle.
    shoulders = species.get("shoulders", hands)
    for index, name in enumerate(("hand_l", "hand_r")[:len(hands)]):
        x, y = hands[index]
        svg = shapes[index](look) if shapes else Mitten(x, y, look["hand"])
        hand_parts.append(Part(name, svg, shoulders[index]))
    tool_parts = []
    if desc.get("tool"):
        index = 1 if tool_side == "r" else 0
        x, y = hands[index]
        angle = desc.get("toolAngle", 14 if tool_side == "r" else -16)
        tool_parts.append(Part("tool", f'<g transform="translate({x} {y})">'
                                       f'{Tool(desc["tool"], desc.get("toolColour", costume), accent, angle)}</g>',
                               (x, y), parent="hand_r" if index == 1 else "hand_l"))
    off_parts = []
    if desc.get("offhand"):
        index = 0 if tool_side == "r" else 1
        x, y = hands[index]
        off_parts.append(Part("offhand", f'<g transform="translate({x} {y})">'
                                         f'{Tool(desc["offhand"], desc.get("offColour", "#6C4BB6"), accent)}</g>',
                              (x, y), parent="hand_l" if index == 0 else "hand_r"))

    parts.extend(back_tops)
    if not species["handsFront"]:
        parts.extend(hand_parts)
    parts.extend(tool_parts)
    parts.append(Part("body", species["body"](look), (0, 0)))
    worn = _Worn(desc, species, costume, accent)
    if worn:
        parts.append(Part("worn", worn, (0, 0)))
    parts.extend(front_tops)
    if hat is not None:
        parts.append(hat)
    fx, fy = species["face"]
    face = Face(species.get("spacing", 17), desc.get("eyes", species.get("eyes", "dot")),
                desc.get("mouth", species["mouth"]), desc.get("brows", species.get("brows")))
    parts.append(Part("face", f'<g transform="translate({fx} {fy})">{face}</g>', (fx, fy)))
    if species["handsFront"]:
        parts.extend(hand_parts)
    parts.extend(off_parts)
    return parts


def _Worn(desc, species, costume, accent):
    """What a toy wears over its body: a scarf, a swim ring, an apron, a patch."""
    pieces = []
    for piece in desc.get("wear", ()):
        if piece == "scarf":
            x, y, width = species["scarf"]
            pieces.append(f'<g transform="translate({x} {y})">{Scarf(desc.get("scarfColour", costume), accent, width)}'
                          f'</g>')
        elif piece == "ring":
            x, y, rx, ry = species["ring"]
            pieces.append(SwimRing(x, y, rx, ry))
        elif piece == "apron":
            x, y = species["apron"]
            pieces.append(Apron(x, y, "#FFF8EE", accent))
        elif piece == "heart":
            x, y = species["heart"]
            pieces.append(StitchedHeart(x, y, accent))
        else:
            raise ValueError(f"nothing to wear called {piece}")
    return "".join(pieces)


# Sprites and compositions -----------------------------------------------------------------------------------------

_bounds_cache = {}


def Bounds(fragment):
    """The box (x, y, width, height) in figure units that a fragment covers, found by drawing it, with room for the
    outline's anti-aliasing."""
    key = hashlib.sha256(fragment.encode()).hexdigest()
    if key in _bounds_cache:
        return _bounds_cache[key]
    from PIL import Image

    svg = f'<svg xmlns="{SVG_NS}" viewBox="-400 -400 800 600" width="800" height="600">{fragment}</svg>'
    result = subprocess.run(["rsvg-convert", "--format=png"], input=svg.encode(), capture_output=True, check=True)
    image = Image.open(io.BytesIO(result.stdout))
    box = image.getchannel("A").getbbox()
    if box is None:
        bounds = None
    else:
        left, top, right, bottom = box
        pad = 3
        bounds = (left - 400 - pad, top - 400 - pad, right - left + 2 * pad, bottom - top + 2 * pad)
        bounds = tuple(round(v) for v in bounds)
    _bounds_cache[key] = bounds
    return bounds


def SpriteSvg(part, scale=PART_SCALE):
    """A part as a drawing whose origin is its joint."""
    x, y, w, h = Bounds(part.svg)
    jx, jy = part.joint
    return (f'<svg xmlns="{SVG_NS}" viewBox="{x - jx:g} {y - jy:g} {w:g} {h:g}" data-pivot="origin" '
            f'data-scale="{scale:g}"><g transform="translate({-jx:g} {-jy:g})">{part.svg}</g></svg>')


def Composed(parts, skip=("shadow",)):
    """The figure at rest, as one group in figure space."""
    return "".join(part.svg for part in parts if part.sprite and part.svg and part.name not in skip)


def Top(parts):
    """How far above the ground the figure reaches (a positive number of units)."""
    return -Bounds(Composed(parts))[1]


# Animations -------------------------------------------------------------------------------------------------------

def _Rest(part, parents):
    """A part's resting place from its parent's origin, in animation space."""
    px, py = parents.get(part.parent, (0, 0))
    return part.joint[0] - px, -(part.joint[1] - py)


def RigParts(parts, atlas):
    joints = {part.name: part.joint for part in parts}
    joints["root"] = (0, 0)
    out = [{"name": "root"}]
    for part in parts:
        x, y = _Rest(part, joints)
        record = {"name": part.name, "parent": part.parent}
        if part.sprite:
            record["sprite"] = f"{atlas}/{part.name}"
        if x:
            record["x"] = x
        if y:
            record["y"] = y
        out.append(record)
    return out


def _Keys(*keys):
    return [list(key) for key in keys]


def TowerClips(parts, attack_frames, strike_frame, tool_side="r", swing=1.0):
    """The idle clip "front" and the strike clips "l" and "r" (wind up, squash at the hit, settle). `swing` scales
    how far the striking hand turns, for a tool that would sweep too far at the full turn (a balloon on its string)."""
    names = {part.name for part in parts}
    joints = {part.name: part.joint for part in parts}
    breathe = {
        "torso": {"scaleY": _Keys((0, 1, "InOutSine"), (30, 1.045, "InOutSine"), (60, 1)),
                  "scaleX": _Keys((0, 1, "InOutSine"), (30, 0.975, "InOutSine"), (60, 1))},
        "shadow": {"scaleX": _Keys((0, 1, "InOutSine"), (30, 0.96, "InOutSine"), (60, 1))},
    }
    for hand in ("hand_l", "hand_r"):
        if hand in names:
            rest_y = -joints[hand][1]
            breathe[hand] = {"y": _Keys((0, rest_y, "InOutSine"), (30, rest_y + 3, "InOutSine"), (60, rest_y))}
    if "hat" in names:
        breathe["hat"] = {"rotation": _Keys((0, 0, "InOutSine"), (30, -3, "InOutSine"), (60, 0))}
    if "flame" in names:
        breathe["flame"] = {"scaleY": _Keys((0, 1, "InOutSine"), (10, 1.14, "InOutSine"), (22, 0.94, "InOutSine"),
                                            (36, 1.1, "InOutSine"), (48, 0.96, "InOutSine"), (60, 1)),
                            "rotation": _Keys((0, 0, "InOutSine"), (15, 5, "InOutSine"), (45, -5, "InOutSine"),
                                              (60, 0))}
    if "leaves" in names:
        breathe["leaves"] = {"rotation": _Keys((0, 0, "InOutSine"), (20, 4, "InOutSine"), (40, -3, "InOutSine"),
                                               (60, 0))}
    if "pinwheel" in names:
        breathe["pinwheel"] = {"rotation": _Keys((0, 0), (60, -360))}
    clips = [{"name": "front", "frames": 60, "tracks": breathe}]

    n = attack_frames
    s = max(3, min(strike_frame, n - 2))
    w = max(1, round(s * 0.65))
    settle = min(n, s + max(2, (n - s) // 2))
    strike_hand = "hand_r" if tool_side == "r" else "hand_l"
    # In the figure's own space the target lies on the side of the hand that holds the tool, so every lean and swing
    # turns that way; the clip facing the other side mirrors the figure.
    t = 1 if tool_side == "r" else -1
    for name in ("l", "r"):
        flip = (name == "l") == (tool_side == "r")
        tracks = {
            "root": {"scaleX": _Keys((0, -1 if flip else 1, "Step"), (n, -1 if flip else 1))},
            "torso": {"rotation": _Keys((0, 0, "OutQuad"), (w, 9 * t, "InQuad"), (s, -11 * t, "OutQuad"),
                                        (settle, 2 * t, "InOutSine"), (n, 0)),
                      "scaleY": _Keys((0, 1, "OutQuad"), (w, 1.08, "InQuad"), (s, 0.84, "OutBack"),
                                      (settle, 1.02, "InOutSine"), (n, 1)),
                      "scaleX": _Keys((0, 1, "OutQuad"), (w, 0.95, "InQuad"), (s, 1.14, "OutBack"),
                                      (settle, 0.99, "InOutSine"), (n, 1))},
            "shadow": {"scaleX": _Keys((0, 1), (w, 0.94), (s, 1.12, "OutQuad"), (n, 1))},
        }
        if strike_hand in names:
            a = t * swing
            tracks[strike_hand] = {"rotation": _Keys((0, 0, "OutQuad"), (w, 38 * a, "InQuad"), (s, -52 * a, "OutQuad"),
                                                     (settle, -8 * a, "InOutSine"), (n, 0))}
        if "face" in names:
            fx = joints["face"][0]
            tracks["face"] = {"x": _Keys((0, fx, "OutQuad"), (w, fx - 3 * t, "InQuad"), (s, fx + 5 * t, "OutQuad"),
                                         (n, fx))}
        if "hat" in names:
            tracks["hat"] = {"rotation": _Keys((0, 0), (w, 6 * t, "InQuad"), (s, -8 * t, "OutBack"), (n, 0))}
        clips.append({"name": name, "frames": n, "tracks": tracks})
    return clips


def EnemyClips(parts, frames=24, hover=False):
    """Walking "r" and "l": a waddle with bobbing and stepping feet. At rest an enemy faces right."""
    names = {part.name for part in parts}
    joints = {part.name: part.joint for part in parts}
    h = frames // 2
    q = frames // 4
    clips = []
    for name in ("r", "l"):
        tracks = {"root": {"scaleX": _Keys((0, 1 if name == "r" else -1, "Step"), (frames, 1 if name == "r" else -1))}}
        if hover:
            tracks["torso"] = {"y": _Keys((0, 0, "InOutSine"), (h, 8, "InOutSine"), (frames, 0)),
                               "rotation": _Keys((0, -3, "InOutSine"), (h, 3, "InOutSine"), (frames, -3))}
            tracks["shadow"] = {"scaleX": _Keys((0, 1, "InOutSine"), (h, 0.85, "InOutSine"), (frames, 1))}
        else:
            tracks["torso"] = {"rotation": _Keys((0, -6, "InOutSine"), (h, 6, "InOutSine"), (frames, -6)),
                               "y": _Keys((0, 0, "OutQuad"), (q, 5, "InQuad"), (h, 0, "OutQuad"), (h + q, 5, "InQuad"),
                                          (frames, 0)),
                               "scaleY": _Keys((0, 0.96, "OutQuad"), (q, 1.03, "InQuad"), (h, 0.96, "OutQuad"),
                                               (h + q, 1.03, "InQuad"), (frames, 0.96))}
            for foot, phase in (("foot_l", 0), ("foot_r", h)):
                if foot in names:
                    rest_x = joints[foot][0]
                    up = [(0, 0), (q, 6), (h, 0), (frames, 0)] if phase == 0 else [(0, 0), (h, 0), (h + q, 6),
                                                                                 (frames, 0)]
                    tracks[foot] = {"y": [[f, 6 + v, "InOutSine"] for f, v in up[:-1]] + [[up[-1][0], 6]],
                                    "x": _Keys((0, rest_x), (frames, rest_x))}
        if "back" in names:
            tracks["back"] = {"rotation": _Keys((0, 2, "InOutSine"), (h, -2, "InOutSine"), (frames, 2))}
        if "mark" in names:
            tracks["mark"] = {"rotation": _Keys((0, -4, "InOutSine"), (h, 4, "InOutSine"), (frames, -4))}
        clips.append({"name": name, "frames": frames, "tracks": tracks})
    return clips


def EnemySkillClips(parts, frames=20):
    """A boss casting, standing still: it swells, shudders and stamps. Its clips come in the walk's order ("r", "l"),
    as the battle plays the skill clip at the index of the walk clip it was facing with. The swell stays small enough
    that the boss keeps under the hit point bar that floats over its walking figure."""
    names = {part.name for part in parts}
    h = frames // 2
    clips = []
    for name in ("r", "l"):
        side = 1 if name == "r" else -1
        tracks = {"root": {"scaleX": _Keys((0, side, "Step"), (frames, side))},
                  "torso": {"scaleY": _Keys((0, 1, "OutQuad"), (h, 1.06, "InOutSine"), (frames - 3, 0.9, "OutBack"),
                                            (frames, 1)),
                            "scaleX": _Keys((0, 1, "OutQuad"), (h, 0.94, "InOutSine"), (frames - 3, 1.08, "OutBack"),
                                            (frames, 1)),
                            "rotation": _Keys((0, 0), (3, 4), (6, -4), (9, 4), (12, -4), (15, 2), (frames, 0))}}
        if "mark" in names:
            mark_y = -next(part.joint for part in parts if part.name == "mark")[1]
            tracks["mark"] = {"y": _Keys((0, mark_y, "OutQuad"), (h, mark_y + 4, "InQuad"), (frames, mark_y))}
        clips.append({"name": name, "frames": frames, "tracks": tracks})
    return clips


def BulletClips(frames=12, spin=True):
    clips = []
    for name, sign in (("r", -1), ("l", 1)):
        if spin:
            tracks = {"shot": {"rotation": _Keys((0, 0), (frames, sign * 360))}}
        else:
            tracks = {"shot": {"scaleX": _Keys((0, 1, "InOutSine"), (frames // 2, 1.15, "InOutSine"), (frames, 1)),
                               "scaleY": _Keys((0, 1, "InOutSine"), (frames // 2, 0.88, "InOutSine"), (frames, 1))},
                      "root": {"scaleX": _Keys((0, -sign, "Step"), (frames, -sign))}}
        clips.append({"name": name, "frames": frames, "tracks": tracks})
    return clips
