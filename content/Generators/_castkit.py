"""Drawing kit for the cast: the toys' bodies, faces, hats and tools, and the things from under the bed.

Every function returns SVG elements in a figure's own space: one unit is one pixel of the 1280 x 720 screen, x runs
right, y runs down, and (0, 0) is the middle of the ground the figure stands on. Pieces that move on their own (a
hand, a hat, a flame) are drawn around the joint they turn about, so a rig can place them by that joint.

The look is one outline colour, a flat fill, one shade and one highlight: a filled shape is drawn in its shade, then
again in its main colour moved up and left and clipped to the shape, which leaves a shaded crescent at the bottom
right; the outline goes on last.
"""

import itertools
import math

INK = "#4A2C2A"
STROKE = 4.5
BLUSH = "#FF7B8A"
EYE_YELLOW = "#FFF27A"

_ids = itertools.count(1)


def Mix(colour, other, amount):
    """Blends two #RRGGBB colours; amount 0 gives colour, 1 gives other."""
    a = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(other[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * amount):02X}" for x, y in zip(a, b))


def Shade(colour):
    return Mix(colour, "#3A2A40", 0.16)


def Light(colour):
    return Mix(colour, "#FFFFFF", 0.45)


def Ink(content, width=STROKE):
    """Wraps elements in the shared outline style."""
    return (f'<g stroke="{INK}" stroke-width="{width:g}" stroke-linejoin="round" stroke-linecap="round">'
            f'{content}</g>')


def Filled(d, colour, shade=None, inner="", offset=(-7, -9), gloss=None):
    """A path in main colour and shade, with its outline. `inner` is drawn clipped inside (spots, bands); `gloss` is
    an optional (cx, cy, rx, ry, angle) white highlight."""
    clip = f"k{next(_ids)}"
    shade = shade or Shade(colour)
    glossy = ""
    if gloss:
        cx, cy, rx, ry, angle = gloss
        glossy = (f'<ellipse cx="{cx:g}" cy="{cy:g}" rx="{rx:g}" ry="{ry:g}" fill="#fff" opacity=".55" '
                  f'transform="rotate({angle:g} {cx:g} {cy:g})"/>')
    return (f'<clipPath id="{clip}"><path d="{d}"/></clipPath>'
            f'<g clip-path="url(#{clip})" stroke="none"><path d="{d}" fill="{shade}"/>'
            f'<path d="{d}" fill="{colour}" transform="translate({offset[0]:g} {offset[1]:g})"/>{inner}{glossy}</g>'
            f'<path d="{d}" fill="none"/>')


def Circle(cx, cy, r):
    return (f"M{cx + r:g} {cy:g}A{r:g} {r:g} 0 1 1 {cx - r:g} {cy:g}A{r:g} {r:g} 0 1 1 {cx + r:g} {cy:g}Z")


def Ellipse(cx, cy, rx, ry):
    return (f"M{cx + rx:g} {cy:g}A{rx:g} {ry:g} 0 1 1 {cx - rx:g} {cy:g}A{rx:g} {ry:g} 0 1 1 {cx + rx:g} {cy:g}Z")


def Scallop(cx, cy, radius, bumps, bump):
    """A round outline of `bumps` soft bulges, as of a pompom or a cloud."""
    points = []
    for i in range(bumps + 1):
        angle = 2 * math.pi * i / bumps
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    d = f"M{points[0][0]:.1f} {points[0][1]:.1f}"
    for x, y in points[1:]:
        d += f"A{bump:g} {bump:g} 0 0 1 {x:.1f} {y:.1f}"
    return d + "Z"


def Shadow(rx):
    return f'<ellipse rx="{rx:g}" ry="10" cy="-1" fill="{INK}" opacity=".2"/>'


def Foot(cx, cy, colour, rx=13, ry=8):
    return Ink(f'<ellipse cx="{cx:g}" cy="{cy:g}" rx="{rx:g}" ry="{ry:g}" fill="{colour}"/>')


def Mitten(cx, cy, colour, r=10):
    return Ink(f'<circle cx="{cx:g}" cy="{cy:g}" r="{r:g}" fill="{colour}"/>')


# Faces ------------------------------------------------------------------------------------------------------------

MOUTHS = {
    "w": '<path d="M-9 9Q-4 16 0 9Q4 16 9 9" fill="none" stroke-width="3"/>',
    "open": '<path d="M-8 8Q0 10 8 8Q7 20 0 20Q-7 20-8 8Z" fill="#C2413F" stroke-width="3"/>',
    "smile": '<path d="M-6 9Q0 16 6 9" fill="none" stroke-width="3.2"/>',
    "grin": '<path d="M-10 7H10Q8 19 0 19Q-8 19-10 7Z" fill="#fff" stroke-width="3"/>',
    "oh": '<ellipse cx="0" cy="13" rx="4" ry="5" fill="#C2413F" stroke-width="3"/>',
}


def Face(spacing=17, eyes="dot", mouth="smile", brows=None, blush=True):
    """A face drawn around its own centre, between the eyes."""
    parts = []
    for side in (-1, 1):
        x = side * spacing
        if eyes == "happy":
            parts.append(f'<path d="M{x - 6:g} 2Q{x:g} -8 {x + 6:g} 2" fill="none" stroke-width="3.5"/>')
        elif eyes == "sleepy":
            parts.append(f'<path d="M{x - 6:g} -1Q{x:g} 6 {x + 6:g} -1" fill="none" stroke-width="3.5"/>')
        elif eyes == "button":
            parts.append(f'<circle cx="{x:g}" cy="0" r="7" fill="{INK}" stroke="none"/>'
                         f'<circle cx="{x - 2.2:g}" cy="-2.2" r="1.6" fill="#fff" stroke="none"/>'
                         f'<circle cx="{x + 2.2:g}" cy="2.2" r="1.6" fill="#fff" stroke="none"/>')
        elif eyes == "patch" and side > 0:
            parts.append(f'<path d="M{x - 26:g} -18L{x + 18:g} 8" fill="none" stroke-width="3"/>'
                         f'<path d="M{x - 8:g} -7Q{x:g} -11 {x + 8:g} -7Q{x + 8:g} 9 {x:g} 9Q{x - 8:g} 9 {x - 8:g} -7Z" '
                         f'fill="{INK}"/>')
        else:
            parts.append(f'<ellipse cx="{x:g}" cy="0" rx="5.5" ry="7.5" fill="{INK}" stroke="none"/>'
                         f'<circle cx="{x - 1.8:g}" cy="-3" r="2.3" fill="#fff" stroke="none"/>')
            if eyes == "glasses":
                parts.append(f'<circle cx="{x:g}" cy="0" r="10" fill="#fff" fill-opacity=".25" stroke-width="3"/>')
                if side > 0:
                    parts.append(f'<path d="M{-x + 10:g} -1Q0 -5 {x - 10:g} -1" fill="none" stroke-width="3"/>')
            if eyes == "monocle" and side > 0:
                parts.append(f'<circle cx="{x:g}" cy="0" r="11" fill="#fff" fill-opacity=".25" stroke-width="3"/>'
                             f'<path d="M{x + 8:g} 8Q{x + 12:g} 22 {x + 6:g} 30" fill="none" stroke-width="2"/>')
        if blush:
            parts.append(f'<ellipse cx="{side * (spacing + 12):g}" cy="11" rx="7" ry="4.5" fill="{BLUSH}" '
                         f'opacity=".55" stroke="none"/>')
        if brows == "bold":
            parts.append(f'<path d="M{side * (spacing + 8):g} -15L{side * (spacing - 7):g} -10" fill="none" '
                         f'stroke-width="3.5"/>')
        elif brows == "soft":
            parts.append(f'<path d="M{side * (spacing + 6):g} -13Q{side * spacing:g} -17 {side * (spacing - 6):g} '
                         f'-13" fill="none" stroke-width="3"/>')
    parts.append(MOUTHS[mouth])
    return Ink("".join(parts))


def EnemyEyes(spacing=12, size=1.0, angry=True):
    """Yellow, slanted eyes: every enemy has them."""
    s = size
    left = f"M{-spacing - 10 * s:g} {-5 * s:g}L{-spacing + 8 * s:g} {1 * s:g}Q{-spacing:g} {16 * s:g} " \
           f"{-spacing - 10 * s:g} {5 * s:g}Z"
    right = f"M{spacing + 10 * s:g} {-5 * s:g}L{spacing - 8 * s:g} {1 * s:g}Q{spacing:g} {16 * s:g} " \
            f"{spacing + 10 * s:g} {5 * s:g}Z"
    if not angry:
        left = Ellipse(-spacing, 2, 7 * s, 8 * s)
        right = Ellipse(spacing, 2, 7 * s, 8 * s)
    pupils = (f'<circle cx="{-spacing + 1:g}" cy="{3 * s:g}" r="{2.4 * s:g}" fill="{INK}" stroke="none"/>'
              f'<circle cx="{spacing - 1:g}" cy="{3 * s:g}" r="{2.4 * s:g}" fill="{INK}" stroke="none"/>')
    return Ink(f'<path d="{left}" fill="{EYE_YELLOW}"/><path d="{right}" fill="{EYE_YELLOW}"/>{pupils}', 3)


# Hats: drawn on a brim 70 units wide whose middle is (0, 0); `Hat` scales them to the head. ------------------------


def _HatWizard(c, a):
    return (Filled("M-30 -4Q-14 -34 14 -58Q16 -32 32 -4Z", c, offset=(-5, -6))
            + '<path d="M-40 0Q0 -20 42 0Q0 10-40 0Z" fill="%s"/>' % Shade(c)
            + f'<circle cx="15" cy="-58" r="7" fill="{a}"/>'
            + f'<path d="M-6 -26l3 -6l3 6l-6 -3h7z" fill="{a}" stroke-width="2"/>')


def _HatCrown(c, a):
    return (Filled("M-30 0V-34L-16 -18L0 -40L16 -18L30 -34V0Z", c, offset=(-4, -5))
            + f'<circle cx="0" cy="-12" r="5" fill="{a}" stroke-width="3"/>'
            + f'<circle cx="-30" cy="-36" r="4" fill="{a}" stroke-width="3"/>'
            + f'<circle cx="30" cy="-36" r="4" fill="{a}" stroke-width="3"/>'
            + f'<circle cx="0" cy="-42" r="4" fill="{a}" stroke-width="3"/>')


def _HatTop(c, a):
    return (Filled("M-22 -4V-50Q0 -56 22 -50V-4Z", c, offset=(-4, -5))
            + f'<path d="M-22 -16H22V-6H-22Z" fill="{a}"/>'
            + '<path d="M-40 -2Q0 -14 40 -2Q0 8-40 -2Z" fill="%s"/>' % c)


def _HatChef(c, a):
    return (Filled("M-22 0V-24C-40 -26-40 -52-20 -50C-18 -66 18 -66 20 -50C40 -52 40 -26 22 -24V0Z", c,
                   offset=(-4, -5))
            + f'<path d="M-22 -10H22" fill="none" stroke="{a}" stroke-width="3"/>')


def _HatBeanie(c, a):
    return (Filled("M-36 0C-38 -40 38 -40 36 0Z", c, offset=(-4, -6))
            + f'<path d="M-38 2Q0 -10 38 2V-8Q0 -18-38 -8Z" fill="{a}"/>'
            + Filled(Circle(0, -38, 10), a, offset=(-3, -3)))


def _HatParty(c, a):
    return (Filled("M-22 0L2 -62L24 0Z", c, offset=(-4, -5),
                   inner=f'<path d="M-14 -20L16 -26M-8 -38L10 -42" stroke="{a}" stroke-width="6"/>')
            + f'<path d="M2 -62l-8 -8M2 -62l0 -11M2 -62l8 -8" fill="none" stroke="{a}" stroke-width="4"/>')


def _HatPirate(c, a):
    return (Filled("M-44 -4Q-40 -30-20 -40Q0 -30 20 -40Q40 -30 44 -4Q0 8-44 -4Z", c, offset=(-4, -5))
            + f'<path d="M-6 -20L6 -10M6 -20L-6 -10" stroke="{a}" stroke-width="3.5"/>'
            + f'<circle cx="0" cy="-24" r="5" fill="{a}" stroke-width="2.5"/>')


def _HatRibbon(c, a):
    return (Filled("M0 -10C-14 -30-40 -30-34 -10C-40 6-14 8 0 -10Z", c, offset=(-3, -4))
            + Filled("M0 -10C14 -30 40 -30 34 -10C40 6 14 8 0 -10Z", c, offset=(-3, -4))
            + Filled(Circle(0, -10, 8), a, offset=(-2, -3)))


def _HatNightcap(c, a):
    return (Filled("M-34 0C-40 -40 10 -60 40 -44C48 -40 44 -24 36 -28C20 -36 8 -28 34 0Z", c, offset=(-4, -5),
                   inner=f'<path d="M-30 -20Q0 -40 24 -30" fill="none" stroke="{a}" stroke-width="5"/>')
            + Filled(Circle(40, -28, 9), "#FFF8EE", offset=(-3, -3))
            + '<path d="M-38 2Q0 -10 36 2V-8Q0 -18-38 -8Z" fill="#FFF8EE"/>')


def _HatOwl(c, a):
    return (Filled("M-40 4C-46 -30-34 -44-26 -48L-30 -70L-12 -52Q0 -56 12 -52L30 -70L26 -48C34 -44 46 -30 40 4"
                   "Q30 -18 0 -18Q-30 -18-40 4Z", c, offset=(-4, -5))
            + f'<circle cx="-13" cy="-36" r="8" fill="{a}" stroke-width="3"/><circle cx="13" cy="-36" r="8" '
              f'fill="{a}" stroke-width="3"/><circle cx="-13" cy="-36" r="3" fill="{INK}" stroke="none"/>'
              f'<circle cx="13" cy="-36" r="3" fill="{INK}" stroke="none"/>'
            + '<path d="M-5 -28L0 -20L5 -28Z" fill="#FFC933" stroke-width="2.5"/>')


def _HatDeerstalker(c, a):
    check = f'<path d="M-40 -14H40M-40 -30H40M-20 -50V0M0 -50V0M20 -50V0" stroke="{Shade(c)}" stroke-width="3"/>'
    return (Filled("M-34 -2C-36 -44 36 -44 34 -2Z", c, offset=(-4, -5), inner=check)
            + Filled("M24 -4Q44 -2 50 6Q34 10 20 2Z", c, offset=(-2, -2))
            + Filled("M-24 -4Q-44 -2-50 6Q-34 10-20 2Z", c, offset=(-2, -2))
            + f'<path d="M0 -38Q-2 -48 6 -50" fill="none" stroke="{a}" stroke-width="4"/>')


def _HatKabuto(c, a):
    return (f'<path d="M-24 -30Q-30 -66-42 -70Q-20 -64 0 -40Q20 -64 42 -70Q30 -66 24 -30Z" fill="{a}"/>'
            + Filled("M-30 -8C-34 -52 34 -52 30 -8Z", c, offset=(-4, -5))
            + Filled("M-46 -4Q-40 -18-28 -14H28Q40 -18 46 -4Q0 8-46 -4Z", Shade(c), offset=(-2, -3))
            + f'<circle cx="0" cy="-24" r="5" fill="{a}" stroke-width="3"/>')


def _HatCaptain(c, a):
    return (Filled("M-36 -8C-44 -30-20 -44 0 -44C20 -44 44 -30 36 -8Z", "#FFF8EE", offset=(-4, -5))
            + f'<path d="M-34 -14Q0 -6 34 -14V-4Q0 4-34 -4Z" fill="{c}"/>'
            + f'<path d="M-30 -2Q0 14 30 -2Q0 6-30 -2Z" fill="{INK}" stroke-width="3"/>'
            + Filled("M-8 -30L0 -38L8 -30L0 -22Z", a, offset=(-1, -2)))


def _HatNinja(c, a):
    return (Filled("M-42 2Q-40 -16-36 -22Q0 -32 36 -22Q40 -16 42 2Q0 -8-42 2Z", c, offset=(-3, -4))
            + f'<path d="M38 -14Q56 -22 62 -8M38 -10Q54 -2 58 10" fill="none" stroke-width="8"/>'
              f'<path d="M38 -14Q56 -22 62 -8M38 -10Q54 -2 58 10" fill="none" stroke="{c}" stroke-width="3.5"/>'
            + Filled("M-8 -26H8V-12H-8Z", a, offset=(-1, -2)))


def _HatStraw(c, a):
    weave = f'<path d="M-20 -30L-14 -8M-6 -34L-2 -8M8 -34L6 -8M20 -30L14 -8" stroke="{Shade(c)}" stroke-width="2.5"/>'
    return (Filled("M-58 -6Q-40 -14-24 -14Q-26 -38 0 -40Q26 -38 24 -14Q40 -14 58 -6Q40 8 0 6Q-40 8-58 -6Z", c,
                   offset=(-4, -4), inner=weave)
            + f'<path d="M-24 -16Q0 -8 24 -16" fill="none" stroke="{a}" stroke-width="6"/>')


def _HatGoggles(c, a):
    return (Filled("M-34 -2C-38 -42 38 -42 34 -2Q0 -8-34 -2Z", c, offset=(-4, -5))
            + '<path d="M-36 -10Q0 -20 36 -10" fill="none" stroke-width="9"/>'
            + f'<circle cx="-14" cy="-16" r="10" fill="{a}" stroke-width="4"/><circle cx="14" cy="-16" r="10" '
              f'fill="{a}" stroke-width="4"/><circle cx="-17" cy="-19" r="3" fill="#fff" stroke="none"/>'
              f'<circle cx="11" cy="-19" r="3" fill="#fff" stroke="none"/>')


def _HatBeret(c, a):
    return (Filled("M-40 -6C-50 -30-10 -40 16 -34C44 -28 46 -10 34 -4Q0 4-40 -6Z", c, offset=(-4, -4))
            + '<path d="M2 -36Q4 -46 10 -46" fill="none" stroke-width="5"/>')


def _HatBonnet(c, a):
    frill = "".join(f'<circle cx="{x}" cy="{-4 - abs(x) * 0.55:g}" r="7" fill="#FFF8EE" stroke-width="3"/>'
                    for x in (-36, -24, -12, 0, 12, 24, 36))
    return (Filled("M-36 -4C-40 -52 40 -52 36 -4Z", c, offset=(-4, -5)) + frill
            + Filled("M36 -10C52 -20 56 0 44 2Z", a, offset=(-1, -2)))


def _HatPeaked(c, a):
    return (Filled("M-40 -18C-44 -40-20 -46 0 -46C20 -46 44 -40 40 -18Z", c, offset=(-4, -5))
            + f'<path d="M-34 -18H34V-8H-34Z" fill="{a}"/>'
            + f'<path d="M-30 -8Q0 12 34 -6Q0 2-30 -8Z" fill="{INK}" stroke-width="3"/>'
            + Filled("M-7 -34L0 -40L7 -34L4 -26H-4Z", a, offset=(-1, -2)))


HATS = {
    "wizard": (_HatWizard, 62), "crown": (_HatCrown, 44), "tophat": (_HatTop, 56), "chef": (_HatChef, 62),
    "beanie": (_HatBeanie, 48), "party": (_HatParty, 72), "pirate": (_HatPirate, 40), "ribbon": (_HatRibbon, 30),
    "nightcap": (_HatNightcap, 54), "owl": (_HatOwl, 62), "deerstalker": (_HatDeerstalker, 40),
    "kabuto": (_HatKabuto, 60), "captain": (_HatCaptain, 40), "ninja": (_HatNinja, 26), "straw": (_HatStraw, 38),
    "goggles": (_HatGoggles, 34), "beret": (_HatBeret, 34), "bonnet": (_HatBonnet, 40), "peaked": (_HatPeaked, 40),
}


def Hat(kind, width, colour, accent, tilt=0):
    """A hat for a head `width` across; returns (elements, height above the brim)."""
    draw, height = HATS[kind]
    k = width / 70
    body = draw(colour, accent)
    return (f'<g transform="rotate({tilt:g}) scale({k:.3f})">{Ink(body, STROKE / k)}</g>', height * k)


# Tools: held at (0, 0), pointing up. ------------------------------------------------------------------------------


def _ToolWand(c, a):
    return ('<path d="M0 0L0 -58" fill="none" stroke-width="10"/><path d="M0 0L0 -58" stroke="#F6D9A0" '
            'stroke-width="3.5"/>'
            + f'<path transform="translate(0 -66)" d="M0 -16L4.9 -6.7L15.2 -4.9L7.9 2.6L9.4 12.9L0 8.3L-9.4 12.9'
              f'L-7.9 2.6L-15.2 -4.9L-4.9 -6.7Z" fill="{a}" stroke-width="4"/>')


def _ToolSword(c, a):
    return (Filled("M-7 -8V-62L0 -74L7 -62V-8Z", "#EEF4F8", shade="#C9D8E2", offset=(-2, -3))
            + f'<rect x="-15" y="-11" width="30" height="9" rx="4" fill="{a}"/>'
            + f'<path d="M0 -2V8" stroke-width="8"/><path d="M0 -2V8" stroke="{c}" stroke-width="3"/>')


def _ToolBubble(c, a):
    return (f'<path d="M0 8V-40" stroke-width="9"/><path d="M0 8V-40" stroke="{c}" stroke-width="4"/>'
            + f'<circle cx="0" cy="-52" r="13" fill="none" stroke-width="9"/>'
              f'<circle cx="0" cy="-52" r="13" fill="none" stroke="{c}" stroke-width="4"/>'
            + f'<circle cx="16" cy="-80" r="10" fill="{Light(a)}" fill-opacity=".6" stroke-width="3"/>'
              f'<circle cx="-12" cy="-86" r="6" fill="{Light(a)}" fill-opacity=".6" stroke-width="3"/>'
              f'<circle cx="13" cy="-83" r="3" fill="#fff" stroke="none"/>')


def _ToolLantern(c, a):
    ribs = f'<path d="M-20 -60H20M-22 -48H22M-20 -36H20" stroke="{Shade(c)}" stroke-width="3"/>'
    return ('<path d="M0 8V-54" stroke-width="8"/><path d="M0 8V-54" stroke="#C98F55" stroke-width="3"/>'
            + Filled(Ellipse(0, -48, 22, 20), c, offset=(-3, -4), inner=ribs, gloss=(-8, -56, 5, 3, -20))
            + f'<path d="M-10 -68H10M-10 -28H10" stroke-width="7"/><path d="M-10 -68H10M-10 -28H10" stroke="{a}" '
              f'stroke-width="3"/>')


def _ToolCake(c, a):
    return (Filled("M-22 -6H22V-26L-22 -34Z", "#F5C98A", offset=(-3, -3),
                   inner=f'<path d="M-24 -18H24" stroke="{c}" stroke-width="4"/>')
            + '<path d="M-24 -34Q-10 -40 22 -26Q14 -20 8 -24Q0 -18-6 -26Q-14 -22-24 -28Z" fill="#FFF8EE"/>'
            + f'<circle cx="0" cy="-36" r="5" fill="{c}" stroke-width="2.5"/>'
            + '<path d="M-28 -4H28" stroke-width="6"/>')


def _ToolStick(c, a):
    return (f'<path d="M0 10V-46" stroke-width="10"/><path d="M0 10V-46" stroke="{c}" stroke-width="4"/>'
            f'<path d="M0 -10V-2" stroke="{a}" stroke-width="4"/>')


def _ToolFlag(c, a):
    return ('<path d="M0 8V-78" stroke-width="8"/><path d="M0 8V-78" stroke="#C98F55" stroke-width="3"/>'
            + Filled("M2 -76Q22 -84 44 -74Q34 -62 44 -50Q22 -60 2 -52Z", c, offset=(-3, -3))
            + f'<path transform="translate(21 -64) scale(.6)" d="M0 -13L4 -5.5L12.4 -4L6.4 2.1L7.6 10.5L0 6.8'
              f'L-7.6 10.5L-6.4 2.1L-12.4 -4L-4 -5.5Z" fill="{a}" stroke-width="4"/>')


def _ToolShield(c, a):
    return (Filled(Circle(0, 0, 19), c, offset=(-3, -4)) + f'<circle cx="0" cy="0" r="7" fill="{a}" stroke-width="3"/>')


def _ToolPan(c, a):
    return ('<path d="M0 8V-26" stroke-width="11"/><path d="M0 8V-26" stroke="#8A5632" stroke-width="5"/>'
            + Filled(Ellipse(0, -50, 24, 24), "#5C5873", offset=(-3, -3),
                     inner='<ellipse cx="2" cy="-50" rx="15" ry="11" fill="#FFD34D"/>'
                           '<ellipse cx="-3" cy="-54" rx="6" ry="3" fill="#fff" opacity=".6"/>'))


def _ToolBalloon(c, a):
    return ('<path d="M0 4Q-8 -30 6 -60" fill="none" stroke-width="2.5"/>'
            + Filled("M6 -60Q-22 -62-24 -96C-24 -124 36 -124 36 -96Q34 -62 6 -60Z", c, offset=(-4, -5),
                     gloss=(-6, -104, 6, 10, 20))
            + f'<path d="M2 -58L6 -62L10 -58Z" fill="{c}" stroke-width="3"/>')


def _ToolMagnifier(c, a):
    return (f'<path d="M0 8L0 -26" stroke-width="11"/><path d="M0 8L0 -26" stroke="{c}" stroke-width="5"/>'
            + f'<circle cx="0" cy="-46" r="20" fill="#DDF2FF" fill-opacity=".7" stroke-width="9"/>'
              f'<circle cx="0" cy="-46" r="20" fill="none" stroke="{a}" stroke-width="4"/>'
              f'<path d="M-8 -54Q-2 -60 6 -58" fill="none" stroke="#fff" stroke-width="3"/>')


def _ToolHoe(c, a):
    return ('<path d="M0 10V-74" stroke-width="9"/><path d="M0 10V-74" stroke="#C98F55" stroke-width="3.5"/>'
            + Filled("M0 -80H-28Q-34 -70-30 -62H-4Z", "#C9D8E2", offset=(-2, -2)))


def _ToolKatana(c, a):
    return (Filled("M-4 -10Q-6 -60 6 -88Q4 -56 4 -10Z", "#EEF4F8", shade="#C9D8E2", offset=(-1, -2))
            + f'<ellipse cx="0" cy="-8" rx="11" ry="4" fill="{a}" stroke-width="3"/>'
            + f'<path d="M0 -4V12" stroke-width="8"/><path d="M0 -4V12" stroke="{c}" stroke-width="3"/>')


TOOLS = {
    "wand": _ToolWand, "sword": _ToolSword, "bubble": _ToolBubble, "lantern": _ToolLantern, "cake": _ToolCake,
    "stick": _ToolStick, "flag": _ToolFlag, "shield": _ToolShield, "pan": _ToolPan, "balloon": _ToolBalloon,
    "magnifier": _ToolMagnifier, "hoe": _ToolHoe, "katana": _ToolKatana,
}


def Tool(kind, colour, accent, angle=0):
    return f'<g transform="rotate({angle:g})">{Ink(TOOLS[kind](colour, accent))}</g>'


def Scarf(colour, accent, width):
    """A scarf wound round the neck at (0, 0), its end hanging at the side."""
    stripes = f'<path d="M-60 0H60" stroke="{accent}" stroke-width="3" stroke-dasharray="6 6"/>'
    return Ink(Filled(f"M{width * 0.62:g} 2L{width * 0.7:g} 20L{width * 0.4:g} 22L{width * 0.34:g} 4Z", colour,
                      offset=(-2, -3), inner=f'<path d="M0 14H60" stroke="{accent}" stroke-width="4"/>')
               + Filled(f"M{-width:g} -6Q0 8 {width:g} -6Q{width + 4:g} 4 {width:g} 8Q0 22 {-width:g} 8"
                        f"Q{-width - 4:g} 4 {-width:g} -6Z", colour, offset=(-2, -3), inner=stripes))


def Cape(colour, accent, width=50, length=36):
    """A cape hung from the neck at (0, 0) behind the body, flaring out past the shoulders so that it shows at both
    sides of a round body and ends `length` below the neck, at the feet rather than under them."""
    top, hem = width * 0.55, width * 1.3
    return Ink(Filled(f"M{-top:g} {-length * 0.85:g}Q{-hem:g} {-length * 0.2:g} {-hem:g} {length:g}"
                      f"Q0 {length * 1.25:g} {hem:g} {length:g}Q{hem:g} {-length * 0.2:g} {top:g} {-length * 0.85:g}Z",
                      colour, shade=Shade(Shade(colour)), offset=(-4, -6),
                      inner=f'<path d="M{-hem:g} {length - 6:g}Q0 {length * 1.25 - 6:g} {hem:g} {length - 6:g}" '
                            f'fill="none" stroke="{accent}" stroke-width="6"/>'))


def SwimRing(cx, cy, rx, ry):
    """The front half of a striped ring worn round the middle."""
    arc = f"M{cx - rx:g} {cy:g}A{rx:g} {ry:g} 0 0 0 {cx + rx:g} {cy:g}"
    return (f'<path d="{arc}" fill="none" stroke="{INK}" stroke-width="19" stroke-linecap="round"/>'
            f'<path d="{arc}" fill="none" stroke="#FF5D73" stroke-width="11" stroke-linecap="round"/>'
            f'<path d="{arc}" fill="none" stroke="#FFF8EE" stroke-width="11" stroke-dasharray="14 16"/>')


def StitchedHeart(cx, cy, colour):
    return Ink(f'<path transform="translate({cx:g} {cy:g})" d="M0 10C-18 -2-8 -16 0 -6C8 -16 18 -2 0 10Z" '
               f'fill="{colour}" stroke-width="3"/><path transform="translate({cx:g} {cy:g})" d="M-6 -4L6 4M6 -4L-6 4" '
               f'stroke="#FFF4DC" stroke-width="1.5"/>')


def Apron(cx, cy, colour, accent):
    return Ink(Filled(f"M{cx - 20:g} {cy - 16:g}H{cx + 20:g}V{cy + 8:g}Q{cx + 20:g} {cy + 26:g} {cx:g} {cy + 26:g}"
                      f"Q{cx - 20:g} {cy + 26:g} {cx - 20:g} {cy + 8:g}Z", colour, offset=(-2, -3),
                      inner=f'<path d="M{cx - 10:g} {cy + 6:g}H{cx + 10:g}" stroke="{accent}" stroke-width="4"/>'))
