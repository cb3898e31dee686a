"""Pieces shared by the game's pictures (talks, help pages, albums, backdrops): the cast posed in a scene, the
battle's and the kit's own drawings placed by their centre, and the marks a help page points with.

Every function returns SVG elements in picture units (one unit is one pixel of the 1280 x 720 screen, y down). The
cast comes from the same records as the rigs (Cast/towers.json, Cast/enemies.json), so a toy in a picture is the toy
on the field. A drawing taken in from Art/ has its own ids renamed, so two drawings that both call a clip "c1" can
share a picture.
"""

import itertools
import math
import re

from _castcreatures import Creature
from _castkit import INK, Shade
from _castrig import Composed, Figure

SVG_NS = "http://www.w3.org/2000/svg"
FONT = "'M PLUS 2', sans-serif"
CREAM = "#FFF4DC"
BEIGE = "#E8CFA0"
ROW_BEIGE = "#F4E1B8"
GOLD = "#FFC933"
PINK = "#FF7BA6"
GREEN = "#6CC24A"
BLUE = "#55B5F0"
PURPLE = "#8F7BEA"
RED = "#FF5D73"
BROWN = "#8A5632"

_prefixes = itertools.count(1)


def Svg(width, height, body, scale=None):
    extra = f' data-scale="{scale:g}"' if scale else ""
    return f'<svg xmlns="{SVG_NS}" viewBox="0 0 {width:g} {height:g}"{extra}>{body}</svg>'


def Place(fragment, x, y, k=1.0, flip=False, rotate=0):
    turn = f" rotate({rotate:g})" if rotate else ""
    return (f'<g transform="translate({x:g} {y:g}){turn} scale({-k if flip else k:g} {k:g})">'
            f'{fragment}</g>')


class Cast:
    """The toys and pests of the tables, at rest, standing on the point they are placed at."""

    def __init__(self, content):
        self._towers = content.json("Cast/towers.json")
        self._enemies = content.json("Cast/enemies.json")

    def Toy(self, tower_id, x, y, k=1.0, flip=False, rotate=0, **look):
        desc = dict(self._towers[str(tower_id)])
        desc.update(look)
        return Place(Composed(Figure(desc), skip=()), x, y, k, flip, rotate)

    def Pest(self, enemy_id, x, y, k=1.0, flip=False, rotate=0):
        return Place(Composed(Creature(self._enemies[str(enemy_id)]), skip=()), x, y, k, flip, rotate)


class Art:
    """Drawings of the content's own atlases, taken in by name."""

    def __init__(self, content):
        self._content = content
        self._texts = {}

    def _Read(self, path):
        if path not in self._texts:
            self._texts[path] = self._content.read(path)
        return self._texts[path]

    def At(self, path, x, y, size=None, k=1.0, anchor="centre"):
        """The drawing at `path`, its centre (or, with anchor "origin", its own (0, 0)) at (x, y); `size` fits its
        longer side to that many units."""
        text = self._Read(path)
        found = re.search(r"<svg\b([^>]*)>(.*)</svg>", text, re.S)
        attributes, body = found.group(1), found.group(2)
        min_x, min_y, width, height = (float(v) for v in re.search(r'viewBox="([^"]+)"', attributes).group(1).split())
        body = re.sub(r"<!--.*?-->", "", body, flags=re.S)
        prefix = f"a{next(_prefixes)}-"
        for name in set(re.findall(r'\bid="([^"]+)"', body)):
            body = body.replace(f'id="{name}"', f'id="{prefix}{name}"')
            body = body.replace(f"url(#{name})", f"url(#{prefix}{name})")
            body = body.replace(f'href="#{name}"', f'href="#{prefix}{name}"')
        if size is not None:
            k = size / max(width, height)
        if anchor == "origin":
            shift = ""
        else:
            shift = f" translate({-(min_x + width / 2):g} {-(min_y + height / 2):g})"
        return f'<g transform="translate({x:g} {y:g}) scale({k:g}){shift}">{body}</g>'

    def Icon(self, name, x, y, size=48):
        return self.At(f"Art/Icons/{name}.svg", x, y, size)

    def Kit(self, name, x, y, size=None, k=1.0):
        return self.At(f"Art/Kit/{name}.svg", x, y, size, k)

    def Battle(self, name, x, y, size=None, k=1.0, anchor="centre"):
        return self.At(f"Art/Battle/{name}.svg", x, y, size, k, anchor)


# Marks that teach -------------------------------------------------------------------------------------------------

def Text(x, y, text, size=28, fill="#FFFFFF", outline=INK, width=3.5, anchor="middle", weight=800):
    """Numbers and signs only: a picture is the same in every language."""
    stroke = (f' stroke="{outline}" stroke-width="{2 * width:g}" stroke-linejoin="round" paint-order="stroke"'
              if outline else "")
    return (f'<text x="{x:g}" y="{y:g}" font-family="{FONT}" font-weight="{weight}" font-size="{size:g}" '
            f'text-anchor="{anchor}" fill="{fill}"{stroke}>{text}</text>')


def Hand(x, y, k=1.0, rotate=0, pressed=False):
    """A pointing glove whose fingertip is at (x, y)."""
    shapes = ('<rect x="-10" y="0" width="20" height="52" rx="10"/>'
              '<path d="M-16 40Q-16 30-6 30H30Q40 30 40 42V70Q40 92 16 92H4Q-16 92-16 72Z"/>'
              '<rect x="8" y="26" width="16" height="30" rx="8"/><rect x="22" y="30" width="16" height="28" rx="8"/>'
              '<path d="M-14 52Q-34 44-36 58Q-34 68-14 72Z"/>')
    cuff = '<rect x="-20" y="88" width="64" height="22" rx="6"/>'
    outline = (f'<g fill="{INK}" stroke="{INK}" stroke-width="9" stroke-linejoin="round">{shapes}{cuff}</g>')
    fill = (f'<g fill="#FFFFFF">{shapes}</g><g fill="{BLUE}">{cuff}</g>'
            f'<path d="M4 56V40M18 58V44M30 60V48" fill="none" stroke="#D8CFC8" stroke-width="3" '
            f'stroke-linecap="round"/><ellipse cx="-4" cy="10" rx="3.5" ry="7" fill="#FFFFFF"/>')
    ripple = ""
    if pressed:
        arcs = ('<path d="M-26 -14A30 30 0 0 1 -14 -26"/><path d="M14 -26A30 30 0 0 1 26 -14"/>'
                '<path d="M-42 -22A48 48 0 0 1 -22 -42"/><path d="M22 -42A48 48 0 0 1 42 -22"/>')
        ripple = (f'<g fill="none" stroke="{INK}" stroke-width="11" stroke-linecap="round">{arcs}</g>'
                  f'<g fill="none" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round">{arcs}</g>')
    return f'<g transform="translate({x:g} {y:g}) rotate({rotate:g}) scale({k:g})">{ripple}{outline}{fill}</g>'


def Arrow(x1, y1, x2, y2, bend=0.0, colour="#FFFFFF", width=10, dashed=False):
    """A curved arrow from one point to another; `bend` lifts its middle by that share of its length."""
    mx, my = (x1 + x2) / 2, (y1 + y2) / 2
    dx, dy = x2 - x1, y2 - y1
    cx, cy = mx + dy * bend, my - dx * bend
    angle = math.atan2(y2 - cy, x2 - cx)
    head = width * 2.2
    ex, ey = x2 - math.cos(angle) * head * 0.6, y2 - math.sin(angle) * head * 0.6
    d = f"M{x1:.1f} {y1:.1f}Q{cx:.1f} {cy:.1f} {ex:.1f} {ey:.1f}"
    tip = [(x2, y2)]
    for side in (-1, 1):
        a = angle + side * 2.5
        tip.append((x2 + math.cos(a) * head, y2 + math.sin(a) * head))
    points = " ".join(f"{px:.1f},{py:.1f}" for px, py in (tip[1], tip[0], tip[2]))
    dash = f' stroke-dasharray="{width * 1.6:g} {width * 1.2:g}"' if dashed else ""
    return (f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="{width + 8:g}" stroke-linecap="round"{dash}/>'
            f'<polygon points="{points}" fill="{INK}" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>'
            f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width:g}" stroke-linecap="round"{dash}/>'
            f'<polygon points="{points}" fill="{colour}"/>')


def Burst(x, y, r, fill=GOLD, spikes=10, inner=0.6, rotate=0):
    points = []
    for i in range(spikes * 2):
        radius = r if i % 2 == 0 else r * inner
        a = math.radians(rotate + i * 180 / spikes - 90)
        points.append(f"{x + math.cos(a) * radius:.1f},{y + math.sin(a) * radius:.1f}")
    return (f'<polygon points="{" ".join(points)}" fill="{fill}" stroke="{INK}" stroke-width="4" '
            f'stroke-linejoin="round"/>')


def Star(x, y, r, fill=GOLD, outline=True):
    points = []
    for i in range(10):
        radius = r if i % 2 == 0 else r * 0.48
        a = math.radians(i * 36 - 90)
        points.append(f"{x + math.cos(a) * radius:.1f},{y + math.sin(a) * radius:.1f}")
    stroke = f' stroke="{INK}" stroke-width="{max(2, r / 6):g}" stroke-linejoin="round"' if outline else ""
    return f'<polygon points="{" ".join(points)}" fill="{fill}"{stroke}/>'


def Sparkle(x, y, r, fill="#FFFFFF"):
    return (f'<path d="M{x:g} {y - r:g}Q{x + r * .18:g} {y - r * .18:g} {x + r:g} {y:g}Q{x + r * .18:g} '
            f'{y + r * .18:g} {x:g} {y + r:g}Q{x - r * .18:g} {y + r * .18:g} {x - r:g} {y:g}Q{x - r * .18:g} '
            f'{y - r * .18:g} {x:g} {y - r:g}Z" fill="{fill}"/>')


def Pill(x, y, width, height=40, fill=INK, opacity=0.72):
    """The dark pill behind header numbers, its left end at x, centred on y."""
    return (f'<rect x="{x:g}" y="{y - height / 2:g}" width="{width:g}" height="{height:g}" rx="{height / 2:g}" '
            f'fill="{fill}" fill-opacity="{opacity:g}"/>')


def Button(x, y, width, height, colour=GREEN, shade=None, pressed=False):
    """A kit button centred on (x, y): a face over a darker lip, one gloss, the ink outline."""
    shade = shade or Shade(Shade(colour))
    left, top = x - width / 2, y - height / 2
    r = min(18, height / 2.6)
    sink = 8 if pressed else 0
    face_h = height - 10
    gloss = "" if pressed else (
        f'<rect x="{left + 14:g}" y="{top + 7:g}" width="{width - 28:g}" height="{min(12, face_h / 4):g}" '
        f'rx="6" fill="#FFFFFF" opacity=".38"/>')
    return (f'<rect x="{left:g}" y="{top:g}" width="{width:g}" height="{height:g}" rx="{r:g}" fill="{shade}" '
            f'stroke="{INK}" stroke-width="4"/>'
            f'<rect x="{left + 2:g}" y="{top + 2 + sink:g}" width="{width - 4:g}" height="{face_h - 2 - sink / 2:g}" '
            f'rx="{r - 2:g}" fill="{colour}"/>{gloss}')


def Panel(x, y, width, height, fill=CREAM, stitch=BEIGE, radius=24, outline=5):
    """The stitched cream panel, its top left at (x, y)."""
    return (f'<rect x="{x + 4:g}" y="{y + 10:g}" width="{width:g}" height="{height:g}" rx="{radius:g}" fill="{INK}" '
            f'opacity=".2"/>'
            f'<rect x="{x:g}" y="{y:g}" width="{width:g}" height="{height:g}" rx="{radius:g}" fill="{fill}" '
            f'stroke="{INK}" stroke-width="{outline:g}"/>'
            f'<rect x="{x + 12:g}" y="{y + 12:g}" width="{width - 24:g}" height="{height - 24:g}" '
            f'rx="{radius - 10:g}" fill="none" stroke="{stitch}" stroke-width="3" stroke-dasharray="10 8"/>')


def Box(x, y, width, height, fill=ROW_BEIGE, radius=12, outline=0):
    stroke = f' stroke="{INK}" stroke-width="{outline:g}"' if outline else ""
    return (f'<rect x="{x:g}" y="{y:g}" width="{width:g}" height="{height:g}" rx="{radius:g}" '
            f'fill="{fill}"{stroke}/>')


def Bar(x, y, width, amount, colour=GREEN, height=12):
    """A hit point bar centred on (x, y)."""
    left = x - width / 2
    return (f'<rect x="{left:g}" y="{y - height / 2:g}" width="{width:g}" height="{height:g}" rx="{height / 2:g}" '
            f'fill="{INK}"/>'
            f'<rect x="{left + 3:g}" y="{y - height / 2 + 3:g}" width="{max(0, (width - 6) * amount):g}" '
            f'height="{height - 6:g}" rx="{(height - 6) / 2:g}" fill="{colour}"/>')


def Range(x, y, r, colour="#FFFFFF"):
    return (f'<circle cx="{x:g}" cy="{y:g}" r="{r:g}" fill="{colour}" fill-opacity=".22" stroke="{colour}" '
            f'stroke-width="4" stroke-dasharray="14 10"/>')


def Road(points, fill="#F6DEB0", edge="#E2C48E", dash="#D9B97E", width=70):
    d = "M" + " L".join(f"{x:g} {y:g}" for x, y in points)
    strokes = "".join(f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{w:g}" stroke-linejoin="round" '
                      f'stroke-linecap="round"/>'
                      for w, colour in ((width + 22, INK), (width + 14, edge), (width, fill)))
    return strokes + (f'<path d="{d}" fill="none" stroke="{dash}" stroke-width="5" stroke-dasharray="18 16" '
                      f'stroke-linejoin="round" stroke-linecap="round"/>')


def Checks(width, height, ground, check, cell=160, dy=-40):
    cells = "".join(f'<rect x="{c * cell}" y="{r * cell + dy}" width="{cell}" height="{cell}" fill="{check}"/>'
                    for r in range(int(height / cell) + 2) for c in range(int(width / cell) + 1) if (r + c) % 2 == 0)
    return f'<rect width="{width:g}" height="{height:g}" fill="{ground}"/>{cells}'


def Bubble(x, y, width=64, height=52, fill="#FFFFFF", tail="down"):
    """A speech balloon whose tail points at (x, y)."""
    left, top = x - width / 2, y - height - 18
    body = (f'<rect x="{left:g}" y="{top:g}" width="{width:g}" height="{height:g}" rx="{height / 2.4:g}"/>'
            f'<path d="M{x - 12:g} {top + height - 4:g}L{x:g} {y:g}L{x + 12:g} {top + height - 4:g}Z"/>')
    return (f'<g fill="{INK}" stroke="{INK}" stroke-width="9" stroke-linejoin="round">{body}</g>'
            f'<g fill="{fill}">{body}</g>')


def Glow(x, y, r, colour="#FFF27A", opacity=0.5):
    gid = f"glow{next(_prefixes)}"
    return (f'<radialGradient id="{gid}"><stop offset="0" stop-color="{colour}" stop-opacity="{opacity:g}"/>'
            f'<stop offset="1" stop-color="{colour}" stop-opacity="0"/></radialGradient>'
            f'<circle cx="{x:g}" cy="{y:g}" r="{r:g}" fill="url(#{gid})"/>')


def Shadow(x, y, rx, ry=None, opacity=0.18):
    return (f'<ellipse cx="{x:g}" cy="{y:g}" rx="{rx:g}" ry="{ry or rx / 4:g}" fill="{INK}" '
            f'opacity="{opacity:g}"/>')


def Framed(width, height, body, radius=20, background="#FFFFFF"):
    """A picture cut to a rounded rectangle, so it sits inside a showcase box without sharp corners."""
    cid = f"frame{next(_prefixes)}"
    return (f'<clipPath id="{cid}"><rect width="{width:g}" height="{height:g}" rx="{radius:g}"/></clipPath>'
            f'<g clip-path="url(#{cid})"><rect width="{width:g}" height="{height:g}" fill="{background}"/>{body}</g>')


def Mirabel(x, y, k=1.0):
    """The fair-keeper: a music-box ballerina in a star dress, standing on her box; (x, y) is the box's foot."""
    from _castkit import Face, Filled, Ink
    box = (Filled("M-62 -70H62V-6Q62 4 52 4H-52Q-62 4-62 -6Z", PURPLE, "#6E58CF")
           + '<rect x="-66" y="-82" width="132" height="16" rx="6" fill="#FFC933"/>'
           + '<path d="M-40 -40H40" fill="none" stroke="#FFC933" stroke-width="5"/>'
           + '<path d="M62 -40H80M80 -52V-28" fill="none" stroke-width="6"/>'
           + '<circle cx="84" cy="-52" r="7" fill="#FFC933"/><circle cx="84" cy="-28" r="7" fill="#FFC933"/>')
    legs = ('<path d="M-8 -82L-10 -150M8 -82L12 -150" fill="none" stroke-width="9"/>'
            '<path d="M-8 -82L-10 -150M8 -82L12 -150" fill="none" stroke="#FFF4DC" stroke-width="4"/>')
    points = []
    for i in range(16):
        r = 86 if i % 2 == 0 else 56
        a = math.radians(i * 360 / 16)
        points.append(f"{math.cos(a) * r:.1f},{-150 + math.sin(a) * r * 0.42:.1f}")
    skirt = (f'<polygon points="{" ".join(points)}" fill="{PURPLE}"/>'
             f'<ellipse cx="0" cy="-152" rx="40" ry="12" fill="#B4A6F2" stroke="none"/>')
    body = Filled("M-24 -150Q-30 -198 0 -208Q30 -198 24 -150Z", CREAM, "#E8CFA0",
                  inner=f'<path d="M-30 -180H30" stroke="{PURPLE}" stroke-width="8"/>')
    arms = ('<path d="M-16 -192Q-50 -220-34 -262" fill="none" stroke-width="8"/>'
            '<path d="M16 -192Q52 -206 62 -236" fill="none" stroke-width="8"/>'
            '<path d="M-16 -192Q-50 -220-34 -262M16 -192Q52 -206 62 -236" fill="none" stroke="#FFF4DC" '
            'stroke-width="3.5"/>')
    head = (Filled("M0 -206C-30 -206-38 -230-38 -246C-38 -272-20 -286 0 -286C20 -286 38 -272 38 -246"
                   "C38 -230 30 -206 0 -206Z", CREAM, "#E8CFA0")
            + f'<circle cx="0" cy="-296" r="16" fill="{PURPLE}"/>'
            + f'<path d="M-36 -256Q-30 -290 0 -290Q30 -290 36 -256Q18 -272 0 -266Q-18 -272-36 -256Z" fill="{PURPLE}"/>')
    face = f'<g transform="translate(0 -240) scale(0.8)">{Face(15, "happy", "smile")}</g>'
    stars = Star(-26, -146, 8, "#FFC933") + Star(30, -156, 7, "#FFC933") + Star(2, -134, 6, "#FFFFFF") + Star(
        0, -300, 8, "#FFC933")
    drawn = (Shadow(0, 2, 76, 12) + Ink(box + legs + skirt + arms + body + head) + face + stars)
    return f'<g transform="translate({x:g} {y:g}) scale({k:g})">{drawn}</g>'
