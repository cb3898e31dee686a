"""The world map: one drawn play mat for each normal world and difficulty, with its stage markers on it.

For each world of the normal type and each difficulty that has stages, this writes the map's picture,
Local/WorldMap/world_<world><suffix>.png, and the world screen template that puts the stage buttons on it,
Templates/Local/WorldScreenVariant/WorldScreen_<world><suffix>.xml (suffix "" for normal, "H" for hard). The trail on
the picture and the buttons of the template come from the same list of points, so a marker always stands on its spot.
It also draws the pieces of a stage button (atlas WorldMap): the markers, the star strips, the ribbon, the digits,
the medal frame and the crowns, and the page's own backdrop."""

import math
import random

INK = "#4A2C2A"
MAP_W, MAP_H = 1120, 440

# One mat a world, round again for later worlds: its cloth, check, trail, and the props that live on it.
MATS = [
    {"name": "meadow", "cloth": "#A5DB72", "check": "#98D164", "trail": "#F6DEB0", "edge": "#E2C48E",
     "props": ["tree", "flower", "bush", "tree", "pond", "flower"]},
    {"name": "beach", "cloth": "#F5DFA3", "check": "#EFD592", "trail": "#FFF4DC", "edge": "#E8D3A6",
     "props": ["shell", "starfish", "wave", "bucket", "shell", "wave"]},
    {"name": "bath", "cloth": "#BFE8FF", "check": "#AEDFFA", "trail": "#FFFFFF", "edge": "#D6EEF8",
     "props": ["duck", "bubble", "soap", "bubble", "duck", "bubble"]},
    {"name": "kitchen", "cloth": "#F3C8A0", "check": "#FFF4DC", "trail": "#FFE9A8", "edge": "#E7C77A",
     "props": ["cup", "plate", "spoon", "cup", "plate", "crumb"]},
    {"name": "attic", "cloth": "#C9A47A", "check": "#BE986C", "trail": "#E9D3AE", "edge": "#CDB089",
     "props": ["box", "lamp", "box", "bunting", "box", "web"]},
    {"name": "night", "cloth": "#3C3F7A", "check": "#36396F", "trail": "#8F8BD0", "edge": "#6E6AB0",
     "props": ["star", "moon", "cloud", "star", "star", "cloud"]},
]

# Where the stages stand, as fractions of the map from its centre; three walks, mirrored on alternate worlds.
WALKS = [
    [(-0.40, -0.22), (-0.26, 0.18), (-0.10, -0.12), (0.04, 0.24), (0.16, -0.20), (0.30, 0.12), (0.41, -0.18)],
    [(-0.41, 0.16), (-0.28, -0.20), (-0.12, 0.10), (0.00, -0.24), (0.13, 0.20), (0.27, -0.10), (0.40, 0.20)],
    [(-0.40, -0.04), (-0.27, 0.24), (-0.14, -0.18), (0.00, 0.12), (0.12, -0.24), (0.26, 0.06), (0.40, -0.16)],
]


def Mat(world):
    return MATS[(world - 1) % len(MATS)]


def StagePoints(world, count):
    """The markers' centres in the map's own space (origin at the centre, y up), in stage order."""
    walk = WALKS[(world - 1) % len(WALKS)]
    mirror = -1 if world % 2 == 0 else 1
    points = []
    for i in range(count):
        if i < len(walk):
            fx, fy = walk[i]
        else:  # a longer world keeps walking right along the bottom
            fx, fy = 0.42, -0.30 + 0.08 * (i - len(walk))
        points.append((round(fx * MAP_W * mirror), round(fy * MAP_H)))
    return points


def _svg(x, y):
    return x + MAP_W / 2, MAP_H / 2 - y


def _trail_path(points):
    """A smooth trail through the markers: a Catmull-Rom curve, drawn as cubic bends."""
    pts = [_svg(*p) for p in points]
    d = f"M{pts[0][0]:.1f} {pts[0][1]:.1f}"
    for i in range(len(pts) - 1):
        p0 = pts[max(i - 1, 0)]
        p1, p2 = pts[i], pts[i + 1]
        p3 = pts[min(i + 2, len(pts) - 1)]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f" C{c1[0]:.1f} {c1[1]:.1f} {c2[0]:.1f} {c2[1]:.1f} {p2[0]:.1f} {p2[1]:.1f}"
    return d


def _trail_samples(points, steps=12):
    """Points along the trail as drawn, to keep props off it."""
    pts = [_svg(*p) for p in points]
    samples = []
    for i in range(len(pts) - 1):
        p0 = pts[max(i - 1, 0)]
        p1, p2 = pts[i], pts[i + 1]
        p3 = pts[min(i + 2, len(pts) - 1)]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        for k in range(steps + 1):
            t = k / steps
            u = 1 - t
            samples.append((u ** 3 * p1[0] + 3 * u * u * t * c1[0] + 3 * u * t * t * c2[0] + t ** 3 * p2[0],
                            u ** 3 * p1[1] + 3 * u * u * t * c1[1] + 3 * u * t * t * c2[1] + t ** 3 * p2[1]))
    return samples


def _prop(kind, x, y, k):
    g = (f'<g transform="translate({x:.0f} {y:.0f}) scale({k:.2f})" stroke="{INK}" stroke-width="4" '
         'stroke-linejoin="round" stroke-linecap="round">')
    shadow = f'<ellipse rx="34" ry="9" fill="{INK}" opacity=".18" stroke="none"/>'
    body = {
        "tree": '<rect x="-8" y="-30" width="16" height="30" rx="5" fill="#B57A48"/><circle cy="-56" r="28" '
                'fill="#4FA83D"/><ellipse cx="-9" cy="-68" rx="12" ry="7" fill="#7BCB57" stroke="none"/>'
                '<circle cx="12" cy="-50" r="5" fill="#FF5D73" stroke-width="2.5"/>',
        "bush": '<path d="M-30 0C-40 -28-12 -36 0 -26C12 -36 40 -28 30 0Z" fill="#5DB547"/>',
        "flower": '<path d="M0 0V-22" fill="none"/><g fill="#FFF4DC"><circle cy="-34" r="8"/><circle cx="9" cy="-27" '
                  'r="8"/><circle cx="-9" cy="-27" r="8"/></g><circle cy="-29" r="6" fill="#FFC933"/>',
        "pond": '<ellipse cy="-16" rx="70" ry="32" fill="#6FC6EE"/><path d="M-36 -20q10 -8 20 0t20 0" fill="none" '
                'stroke="#FFFFFF"/>',
        "shell": '<path d="M-26 0Q-32 -40 0 -42Q32 -40 26 0Z" fill="#FF9DB8"/><path d="M0 -40V0M-14 -34L-9 0M14 -34'
                 'L9 0" fill="none" stroke-width="3"/>',
        "starfish": '<path d="M0 -42L9 -19L33 -17L14 -3L21 19L0 7L-21 19L-14 -3L-33 -17L-9 -19Z" fill="#FF8A5C"/>',
        "wave": '<path d="M-46 -10q12 -14 23 0t23 0t23 0t23 0" fill="none" stroke="#FFFFFF" stroke-width="6"/>',
        "bucket": '<path d="M-24 -44H24L17 0H-17Z" fill="#55B5F0"/><path d="M-24 -44Q0 -76 24 -44" fill="none"/>',
        "duck": '<path d="M-30 -9Q-30 -36 0 -30Q5 -58 21 -53Q35 -49 30 -35Q39 -33 39 -28L26 -26Q30 -5 0 0Q-26 0-30 '
                '-9Z" fill="#FFD34D"/><circle cx="18" cy="-42" r="4" fill="' + INK + '" stroke="none"/>',
        "bubble": '<circle cy="-26" r="22" fill="#FFFFFF" fill-opacity=".55"/><circle cx="-8" cy="-34" r="5" '
                  'fill="#FFFFFF" stroke="none"/>',
        "soap": '<rect x="-32" y="-30" width="64" height="30" rx="12" fill="#F3C8FF"/>',
        "cup": '<path d="M-22 -44H22L17 0H-17Z" fill="#FF8FA8"/><path d="M21 -35Q38 -31 19 -12" fill="none"/>',
        "plate": '<ellipse cy="-12" rx="46" ry="18" fill="#FFFFFF"/><ellipse cy="-12" rx="28" ry="10" '
                 'fill="#F3E6CE"/>',
        "spoon": '<path d="M-44 -5L18 -18" fill="none" stroke-width="9"/><path d="M-44 -5L18 -18" fill="none" '
                 'stroke="#DDE8F0" stroke-width="3"/><ellipse cx="30" cy="-20" rx="18" ry="11" fill="#DDE8F0"/>',
        "crumb": '<path d="M-14 -4L-6 -18L10 -16L14 -2Z" fill="#E5B26A"/>',
        "box": '<rect x="-30" y="-54" width="60" height="54" rx="4" fill="#D9A066"/><path d="M-30 -36H30M0 -54V-36" '
               'fill="none"/>',
        "bunting": '<path d="M-54 -56Q0 -38 54 -56" fill="none" stroke-width="3"/><path d="M-40 -51L-31 -28L-22 -47Z'
                   'M-5 -45L4 -22L13 -44ZM27 -48L36 -26L44 -53Z" fill="#FF5D73"/>',
        "lamp": '<path d="M0 0V-44" fill="none"/><path d="M-22 -44L-13 -70H13L22 -44Z" fill="#FFE27A"/>',
        "web": '<path d="M-30 -60L30 0M30 -60L-30 0M0 -66V6M-36 -30H36" fill="none" stroke="#FFF4DC" '
               'stroke-width="2.5" opacity=".8"/>',
        # A crescent: the inner arc's ends lie closer than its diameter, so it bites into the disc.
        "moon": '<path d="M8 -70A36 36 0 1 0 34 -16A32 32 0 0 1 8 -70Z" fill="#FFE27A"/>',
        "star": '<path d="M0 -36L7 -22L23 -20L11 -9L14 7L0 -2L-14 7L-11 -9L-23 -20L-7 -22Z" fill="#FFF27A"/>',
        "cloud": '<path d="M-44 0Q-53 -26-26 -26Q-18 -50 9 -39Q35 -50 40 -23Q58 -18 48 0Z" fill="#8F8BD0"/>',
    }[kind]
    if kind in ("pond", "bubble", "star", "moon", "cloud", "bunting", "wave", "web", "crumb"):
        shadow = ""
    return g + shadow + body + "</g>"


PROP_REACH = {"pond": 80, "tree": 46, "bunting": 60, "cloud": 56, "plate": 50, "spoon": 50, "wave": 50}


def MapPicture(world, difficulty, points):
    mat = Mat(world)
    hard = difficulty == 1
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {MAP_W} {MAP_H}" width="{MAP_W}" '
             f'height="{MAP_H}">',
             '<defs><clipPath id="map-mat"><rect x="6" y="6" width="1108" height="420" rx="36"/></clipPath></defs>',
             f'<rect x="6" y="14" width="1108" height="420" rx="36" fill="{INK}" opacity=".22"/>',
             f'<rect x="6" y="6" width="1108" height="420" rx="36" fill="{mat["cloth"]}"/>',
             '<g clip-path="url(#map-mat)">']
    for row in range(0, 4):
        for col in range(0, 10):
            if (row + col) % 2 == 0:
                parts.append(f'<rect x="{col * 120 - 20}" y="{row * 120 - 20}" width="120" height="120" '
                             f'fill="{mat["check"]}"/>')
    rng = random.Random(world * 10 + difficulty)
    trail = _trail_samples(points)
    markers = [_svg(*p) for p in points]
    props = []
    for _ in range(900):
        if len(props) >= 16:
            break
        kind = rng.choice(mat["props"])
        reach = PROP_REACH.get(kind, 40)
        x, y = rng.uniform(40 + reach, MAP_W - 40 - reach), rng.uniform(96, MAP_H - 30)
        if any(math.dist((x, y), p) < reach + 34 for p in trail):
            continue
        if any(math.dist((x, y), p) < reach + 80 for p in markers):
            continue
        if any(math.dist((x, y), (px, py)) < reach + pr for px, py, pr, _ in props):
            continue
        props.append((x, y, reach, kind))
    for x, y, _, kind in sorted(props, key=lambda p: p[1]):
        parts.append(_prop(kind, x, y, 0.9))
    d = _trail_path(points)
    for width, colour in ((54, INK), (48, mat["edge"]), (38, mat["trail"])):
        parts.append(f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" stroke-linejoin="round" '
                     'stroke-linecap="round"/>')
    parts.append(f'<path d="{d}" fill="none" stroke="{mat["edge"]}" stroke-width="6" stroke-dasharray="4 18" '
                 'stroke-linecap="round"/>')
    if hard:
        # Hard worlds are the same mat at dusk: a violet wash, and a few glints.
        parts.append('<rect width="1120" height="440" fill="#3B2C7A" opacity=".28"/>')
        for i in range(9):
            gx, gy = rng.uniform(40, MAP_W - 40), rng.uniform(30, 140)
            parts.append(f'<path transform="translate({gx:.0f} {gy:.0f})" d="M0 -9L2 -2L9 0L2 2L0 9L-2 2L-9 0L-2 -2Z"'
                         ' fill="#FFF27A"/>')
    parts.append('</g>')
    parts.append(f'<rect x="6" y="6" width="1108" height="420" rx="36" fill="none" stroke="{INK}" stroke-width="5"/>')
    parts.append('<rect x="20" y="20" width="1080" height="392" rx="26" fill="none" stroke="#FFF4DC" '
                 'stroke-width="4" stroke-dasharray="14 10" opacity=".75"/>')
    parts.append('</svg>')
    return "".join(parts)


def ScreenTemplate(world, difficulty, stages, points):
    lines = [f'<!-- World {world}{" (hard)" if difficulty else ""}: its mat and one button a stage. -->',
             f'<world-screen world="{world}" size="{MAP_W} {MAP_H}">',
             f'  <image name="map" sprite="Local/WorldMap/world_{world}{"H" if difficulty else ""}.png" '
             f'anchor="stretch" size="0 0" raycast="false"/>']
    for stage, (x, y) in zip(stages, points):
        name = ' name="TutorialStage"' if stage["stage_no"] == 1 else ""
        lines.append(f'  <stage-button{name} stage="{stage["id"]}" offset="{x} {y}"/>')
    lines.append('</world-screen>')
    return "\n".join(lines) + "\n"


# --- The pieces of a stage button -------------------------------------------------------------------------------

def _marker(face, shade, rim):
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 104 88">'
            f'<ellipse cx="52" cy="76" rx="40" ry="9" fill="{INK}" opacity=".2"/>'
            f'<ellipse cx="52" cy="50" rx="46" ry="32" fill="{shade}" stroke="{INK}" stroke-width="4"/>'
            f'<ellipse cx="52" cy="40" rx="46" ry="32" fill="{face}" stroke="{INK}" stroke-width="4"/>'
            f'<ellipse cx="52" cy="40" rx="33" ry="21" fill="none" stroke="{rim}" stroke-width="4" '
            'stroke-dasharray="7 6"/>'
            '<ellipse cx="36" cy="24" rx="15" ry="6" fill="#FFFFFF" opacity=".55"/></svg>')


def _stars(count):
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 104 40">',
             '<rect x="4" y="8" width="96" height="28" rx="14" fill="#4A2C2A" opacity=".55"/>']
    for i, (x, y, k) in enumerate(((24, 20, 0.55), (52, 16, 0.68), (80, 20, 0.55))):
        fill = "#FFC933" if i < count else "#C5BDB8"
        parts.append(f'<use href="#kit-star" fill="{fill}" transform="translate({x} {y}) scale({k})"/>')
    parts.append('</svg>')
    return "".join(parts)


def _digit(n):
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 28 40">'
            f'<text x="14" y="33" text-anchor="middle" font-family="&apos;M PLUS 2&apos;, sans-serif" font-weight="800" font-size="38" '
            f'fill="#FFFFFF" stroke="{INK}" stroke-width="6" stroke-linejoin="round" paint-order="stroke">{n}</text>'
            '</svg>')


RIBBON = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 124 44">'
          f'<path d="M4 12H24V40L14 33L4 40Z M100 12H120V40L110 33L100 40Z" fill="#D14D7E" stroke="{INK}" '
          'stroke-width="3.5" stroke-linejoin="round"/>'
          f'<rect x="14" y="4" width="96" height="26" rx="8" fill="#FF7BA6" stroke="{INK}" stroke-width="3.5"/>'
          '<rect x="22" y="9" width="80" height="5" rx="2.5" fill="#FFFFFF" opacity=".45"/></svg>')

MEDAL_FRAME = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 56 64">'
               f'<path d="M28 62L18 50H38Z" fill="#FFF4DC" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>'
               f'<circle cx="28" cy="28" r="25" fill="#FFF4DC" stroke="{INK}" stroke-width="3.5"/></svg>')


def _crown(filled):
    fill, shade = ("#FFC933", "#E5961B") if filled else ("#DCD6D1", "#B4ACA7")
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 56 44">'
            f'<path d="M6 38L4 10L18 22L28 4L38 22L52 10L50 38Z" fill="{fill}" stroke="{INK}" stroke-width="3.5" '
            'stroke-linejoin="round"/>'
            f'<rect x="6" y="30" width="44" height="8" fill="{shade}" stroke="{INK}" stroke-width="3"/></svg>')


LOCK = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 44">'
        f'<path d="M11 20V14A9 9 0 0 1 29 14V20" fill="none" stroke="{INK}" stroke-width="5"/>'
        f'<rect x="5" y="19" width="30" height="22" rx="6" fill="#C5BDB8" stroke="{INK}" stroke-width="3.5"/>'
        f'<circle cx="20" cy="29" r="3.5" fill="{INK}"/></svg>')


def PageBackdrop():
    """The world page's floor: soft boards, quieter than any mat; the page tints it by difficulty."""
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1280 720" width="1280" height="720">',
             '<rect width="1280" height="720" fill="#F2E2C4"/>']
    for i in range(0, 9):
        y = i * 90
        parts.append(f'<rect y="{y}" width="1280" height="90" fill="{"#EEDABA" if i % 2 else "#F2E2C4"}"/>')
        parts.append(f'<path d="M0 {y}H1280" stroke="#E2C9A0" stroke-width="3"/>')
        for j in range(0, 5):
            x = (j * 310 + (i % 3) * 120) % 1280
            parts.append(f'<path d="M{x} {y}V{y + 90}" stroke="#E2C9A0" stroke-width="3"/>')
    parts.append('</svg>')
    return "".join(parts)


def _badge(fill, shade):
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 176 52" data-slice="26 22 26 22">'
            f'<rect x="2" y="8" width="172" height="42" rx="21" fill="{shade}" stroke="{INK}" stroke-width="3.5"/>'
            f'<rect x="2" y="2" width="172" height="42" rx="21" fill="{fill}" stroke="{INK}" stroke-width="3.5"/>'
            '<rect x="18" y="8" width="140" height="8" rx="4" fill="#FFFFFF" opacity=".4"/></svg>')


def _ex_button(on):
    fill, shade = ("#FFC933", "#E5961B") if on else ("#DCD6D1", "#B4ACA7")
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 112 56">'
            f'<rect x="2" y="10" width="108" height="44" rx="18" fill="{shade}" stroke="{INK}" stroke-width="3.5"/>'
            f'<rect x="2" y="2" width="108" height="44" rx="18" fill="{fill}" stroke="{INK}" stroke-width="3.5"/>'
            '<rect x="16" y="8" width="80" height="8" rx="4" fill="#FFFFFF" opacity=".4"/>'
            f'<text x="56" y="37" text-anchor="middle" font-family="&apos;M PLUS 2&apos;, sans-serif" font-weight="800" font-size="30" '
            f'fill="#FFFFFF" stroke="{INK}" stroke-width="5" stroke-linejoin="round" paint-order="stroke">EX</text>'
            '</svg>')


def _popup_bg(fill, pattern):
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 160 160" data-slice="48 48 48 48">',
             f'<rect x="0" y="0" width="160" height="160" rx="28" fill="{fill}"/>']
    if pattern:
        parts.append(f'<rect x="10" y="10" width="140" height="140" rx="22" fill="none" stroke="{pattern}" '
                     'stroke-width="4" stroke-dasharray="10 8"/>')
    parts.append('</svg>')
    return "".join(parts)


COIN_MAX = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 96 96">'
            + "".join(f'<ellipse cx="48" cy="{70 - i * 12}" rx="30" ry="12" fill="#FFC933" stroke="{INK}" '
                      'stroke-width="4"/>' for i in range(4))
            + '<ellipse cx="40" cy="30" rx="10" ry="3" fill="#FFFFFF" opacity=".6"/></svg>')


def generate(content, out):
    worlds = [w["id"] for w in content.table("world") if w.get("type", 0) == 0 and w.get("enabled", True)]
    stages = [s for s in content.table("stage") if s.get("enabled", True)]
    for world in worlds:
        for difficulty in (0, 1):
            rows = sorted((s for s in stages if s["world_id"] == world and s["difficulty"] == difficulty),
                          key=lambda s: (s["stage_no"], s["id"]))
            if not rows:
                continue
            suffix = "H" if difficulty else ""
            points = StagePoints(world, len(rows))
            out.write(f"Pictures/Local/WorldMap/world_{world}{suffix}.svg", MapPicture(world, difficulty, points))
            out.write(f"Templates/Local/WorldScreenVariant/WorldScreen_{world}{suffix}.xml",
                      ScreenTemplate(world, difficulty, rows, points))
    out.write("Pictures/Local/WorldMap/page_bg.svg", PageBackdrop())
    out.write("Art/WorldMap/marker.svg", _marker("#FFC933", "#E5961B", "#FFF4DC"))
    out.write("Art/WorldMap/marker_hard.svg", _marker("#8F7BEA", "#6E58CF", "#FFF4DC"))
    out.write("Art/WorldMap/marker_locked.svg", _marker("#DCD6D1", "#B4ACA7", "#C5BDB8"))
    for count in range(4):
        out.write(f"Art/WorldMap/stars_{count}.svg", _stars(count))
    for n in range(10):
        out.write(f"Art/WorldMap/num_{n}.svg", _digit(n))
    out.write("Art/WorldMap/ribbon.svg", RIBBON)
    out.write("Art/WorldMap/medal_frame.svg", MEDAL_FRAME)
    out.write("Art/WorldMap/crown_on.svg", _crown(True))
    out.write("Art/WorldMap/crown_off.svg", _crown(False))
    out.write("Art/WorldMap/lock.svg", LOCK)
    out.write("Art/WorldMap/badge_normal.svg", _badge("#6CC24A", "#479632"))
    out.write("Art/WorldMap/badge_hard.svg", _badge("#8F7BEA", "#6E58CF"))
    out.write("Art/WorldMap/badge_challenge.svg", _badge("#FF7BA6", "#D14D7E"))
    out.write("Art/WorldMap/badge_coin_rush.svg", _badge("#FFC933", "#E5961B"))
    out.write("Art/WorldMap/ex_on.svg", _ex_button(True))
    out.write("Art/WorldMap/ex_off.svg", _ex_button(False))
    out.write("Art/WorldMap/popup_bg_normal.svg", _popup_bg("#FFF4DC", None))
    out.write("Art/WorldMap/popup_bg_ex.svg", _popup_bg("#FFEBB0", "#FFC933"))
    out.write("Art/WorldMap/popup_bg_coin_rush.svg", _popup_bg("#FFF0C4", "#E5961B"))
    out.write("Art/WorldMap/coin_max.svg", COIN_MAX)
