"""The battle's own drawings and templates.

Each stage's ground, Local/BattleGround/ground_<stage id>.png, is drawn from the stage's routes and slots, so the road
always lies where the enemies walk and no prop stands on a road or a slot. The world (the stage id's thousands) picks
the play mat: meadow, beach, bath, kitchen table, attic or night sky, round again for later worlds.

Each tower's figure template, Templates/Local/TowerAnimeRoot/TowerAnimeRoot_<tower id>.xml, wraps its animation
Tower/<tower id> in the root that puts it on a caller's sorting layer.

Each tower's battle template, Templates/Local/TowerVariant/Tower_<tower id>.xml, is the tower on the field: its idle
and attack animations under the root that lunges, its range circles, and the launch points of its projectiles. A
tower that throws has a projectile template, Templates/Local/BulletVariant/Bullet_<tower id>.xml: the arcing throws
(attack types 3 to 5) carry a picture for each side, which the flight raises and lowers; the others play their
projectile's animation towards the side the tower faced, larger while a hit-size skill widens the shot."""

import json
import math
import random
import re

INK = "#4A2C2A"
W, H = 1280, 720

# The play mats: ground, its check, the road's fill and edge, the dashes, and the props that suit the world.
MATS = [
    {"name": "meadow", "ground": "#A5DB72", "check": "#9AD467", "road": "#F6DEB0", "edge": "#E2C48E",
     "dash": "#D9B97E", "props": ["tree", "tree", "pond", "bush", "flower"]},
    {"name": "beach", "ground": "#F5DFA3", "check": "#EFD592", "road": "#FFF4DC", "edge": "#E8D3A6",
     "dash": "#D9C08C", "props": ["shell", "bucket", "pond", "starfish", "shell"]},
    {"name": "bath", "ground": "#BFE8FF", "check": "#AEDFFA", "road": "#FFFFFF", "edge": "#D6EEF8",
     "dash": "#A9D3E8", "props": ["duck", "bubble", "soap", "bubble", "duck"]},
    {"name": "kitchen", "ground": "#F3C8A0", "check": "#FFF4DC", "road": "#FFE9A8", "edge": "#E7C77A",
     "dash": "#D9AE6E", "props": ["cup", "plate", "spoon", "plate", "cup"]},
    {"name": "attic", "ground": "#C9A47A", "check": "#BE986C", "road": "#E9D3AE", "edge": "#CDB089",
     "dash": "#B5936A", "props": ["box", "box", "bunting", "lamp", "box"]},
    {"name": "night", "ground": "#3C3F7A", "check": "#36396F", "road": "#6E6AB0", "edge": "#58549A",
     "dash": "#8F8BD0", "props": ["moon", "star", "cloud", "star", "star"]},
]


def Mat(stage_id):
    return MATS[(max(1, stage_id // 1000) - 1) % len(MATS)]


def _svg_y(point):
    return point[0], H - point[1]


def _path(line):
    pts = [_svg_y(p) for p in line]
    return "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in pts)


def _segment_distance(p, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((p[0] - ax) * dx + (p[1] - ay) * dy) / length))
    return math.hypot(p[0] - (ax + t * dx), p[1] - (ay + t * dy))


def RoadDistance(layout, point):
    """How far a point of the field lies from the nearest road."""
    best = float("inf")
    for route in layout["routes"]:
        for line in route["lines"]:
            for a, b in zip(line, line[1:]):
                best = min(best, _segment_distance(point, a, b))
    return best


def _prop(kind, x, y, k, mat):
    g = f'<g transform="translate({x:.0f} {y:.0f}) scale({k:.2f})" stroke="{INK}" stroke-width="4" ' \
        'stroke-linejoin="round" stroke-linecap="round">'
    shadow = f'<ellipse rx="38" ry="10" fill="{INK}" opacity=".18" stroke="none"/>'
    body = {
        "tree": '<rect x="-9" y="-34" width="18" height="34" rx="5" fill="#B57A48"/>'
                '<circle cy="-62" r="32" fill="#4FA83D"/><ellipse cx="-10" cy="-76" rx="14" ry="8" fill="#7BCB57" '
                'stroke="none"/><circle cx="14" cy="-56" r="5" fill="#FF5D73" stroke-width="2.5"/>',
        "bush": '<path d="M-34 0C-44 -30-14 -40 0 -28C14 -40 44 -30 34 0Z" fill="#5DB547"/>'
                '<ellipse cx="-8" cy="-22" rx="10" ry="5" fill="#86D266" stroke="none"/>',
        "flower": '<path d="M0 0V-26" fill="none"/><g fill="#FFF4DC"><circle cx="0" cy="-38" r="8"/>'
                  '<circle cx="10" cy="-30" r="8"/><circle cx="-10" cy="-30" r="8"/></g>'
                  '<circle cy="-32" r="6" fill="#FFC933"/>',
        "pond": '<ellipse cy="-20" rx="110" ry="52" fill="#6FC6EE"/><path d="M-56 -26q14 -10 28 0t28 0M4 -6q14 -10 28 '
                '0t28 0" fill="none" stroke="#FFFFFF"/>',
        "shell": '<path d="M-30 0Q-36 -44 0 -48Q36 -44 30 0Z" fill="#FF9DB8"/><path d="M0 -46V0M-16 -40L-10 0M16 -40'
                 'L10 0" fill="none" stroke-width="3"/>',
        "starfish": '<path d="M0 -48L10 -22L38 -20L16 -4L24 22L0 8L-24 22L-16 -4L-38 -20L-10 -22Z" fill="#FF8A5C"/>',
        "bucket": '<path d="M-28 -50H28L20 0H-20Z" fill="#55B5F0"/><path d="M-28 -50Q0 -86 28 -50" fill="none"/>'
                  '<rect x="-30" y="-56" width="60" height="10" rx="4" fill="#FFC933"/>',
        "duck": '<path d="M-34 -10Q-34 -40 0 -34Q6 -66 24 -60Q40 -56 34 -40Q44 -38 44 -32L30 -30Q34 -6 0 0Q-30 0-34 '
                '-10Z" fill="#FFD34D"/><circle cx="20" cy="-48" r="4" fill="' + INK + '" stroke="none"/>',
        "bubble": '<circle cy="-30" r="26" fill="#FFFFFF" fill-opacity=".55"/><circle cx="-9" cy="-40" r="6" '
                  'fill="#FFFFFF" stroke="none"/>',
        "soap": '<rect x="-36" y="-34" width="72" height="34" rx="14" fill="#F3C8FF"/><ellipse cx="-12" cy="-24" rx="12"'
                ' ry="4" fill="#FFFFFF" stroke="none" opacity=".7"/>',
        "cup": '<path d="M-26 -50H26L20 0H-20Z" fill="#FF8FA8"/><path d="M24 -40Q44 -36 22 -14" fill="none"/>',
        "plate": '<ellipse cy="-14" rx="52" ry="20" fill="#FFFFFF"/><ellipse cy="-14" rx="32" ry="11" fill="#F3E6CE"/>',
        "spoon": '<path d="M-50 -6L20 -20" fill="none" stroke-width="10"/><path d="M-50 -6L20 -20" fill="none" '
                 'stroke="#DDE8F0" stroke-width="4"/><ellipse cx="34" cy="-23" rx="20" ry="12" fill="#DDE8F0"/>',
        "box": '<rect x="-34" y="-60" width="68" height="60" rx="4" fill="#D9A066"/><path d="M-34 -40H34M0 -60V-40" '
               'fill="none"/>',
        "bunting": '<path d="M-60 -60Q0 -40 60 -60" fill="none" stroke-width="3"/><path d="M-44 -55L-34 -30L-24 -50Z'
                   'M-6 -49L4 -24L14 -48ZM30 -52L40 -28L48 -57Z" fill="#FF5D73"/>',
        "lamp": '<path d="M0 0V-50" fill="none"/><path d="M-24 -50L-14 -80H14L24 -50Z" fill="#FFE27A"/>',
        "moon": '<path d="M8 -78A40 40 0 1 0 38 -18A36 36 0 0 1 8 -78Z" fill="#FFE27A"/>',
        "star": '<path d="M0 -40L8 -24L26 -22L12 -10L16 8L0 -2L-16 8L-12 -10L-26 -22L-8 -24Z" fill="#FFF27A"/>',
        "cloud": '<path d="M-50 0Q-60 -30-30 -30Q-20 -56 10 -44Q40 -56 46 -26Q66 -20 54 0Z" fill="#8F8BD0"/>',
    }[kind]
    if kind in ("pond", "bubble", "star", "moon", "cloud", "bunting"):
        shadow = ""
    return g + shadow + body + "</g>"


PROP_REACH = {"pond": 130, "tree": 60, "bunting": 70, "cloud": 70, "plate": 60, "spoon": 60}


# The castle's drawing around its foot: 100 to either side, 176 up and 20 down.
CASTLE_HALF_WIDTH, CASTLE_HEIGHT, CASTLE_FOOT = 100, 176, 20


def _Base(layout):
    """Where the game stands the castle: at the end of the first road, kept on the field."""
    routes = layout.get("routes", [])
    if not routes or not routes[0]["lines"] or not routes[0]["lines"][0]:
        return None
    x, y = routes[0]["lines"][0][-1]
    return min(max(x, 110), 1170), min(max(y - 20, 20), 540)


def Ground(stage_id, layout):
    mat = Mat(stage_id)
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {W} {H}" width="{W}" height="{H}">',
             f'<rect width="{W}" height="{H}" fill="{mat["ground"]}"/>']
    for row in range(0, 6):
        for col in range(0, 9):
            if (row + col) % 2 == 0:
                parts.append(f'<rect x="{col * 160}" y="{row * 160 - 40}" width="160" height="160" '
                             f'fill="{mat["check"]}"/>')
    # Props first, far from every road, slot and the HUD's corners, so nothing stands where a player looks.
    rng = random.Random(stage_id)
    slots = [s["position"] for s in layout.get("slots", [])]
    base = _Base(layout)
    props = []
    for _ in range(400):
        if len(props) >= 9:
            break
        kind = rng.choice(mat["props"])
        x, y = rng.uniform(40, W - 40), rng.uniform(40, H - 90)
        reach = PROP_REACH.get(kind, 50)
        if RoadDistance(layout, (x, y)) < reach + 50:
            continue
        if any(math.dist((x, y), s) < reach + 70 for s in slots):
            continue
        if base is not None and abs(x - base[0]) < CASTLE_HALF_WIDTH + reach and \
                base[1] - CASTLE_FOOT - reach < y < base[1] + CASTLE_HEIGHT + reach:
            continue  # the block castle stands over the end of the first road
        if any(math.dist((x, y), (px, py)) < reach + pr for px, py, pr, _ in props):
            continue
        if (x > 760 and y < 220) or y > H - 170:  # the formation tray, and the display's top row over a tall prop
            continue
        props.append((x, y, reach, kind))
    for x, y, _, kind in sorted(props, key=lambda p: -p[1]):
        parts.append(_prop(kind, x, H - y, 1.0, mat))
    # The roads: an ink edge, the edge colour, the fill, then dashes down the middle.
    for route in layout["routes"]:
        for width, colour in ((92, INK), (84, mat["edge"]), (70, mat["road"])):
            for line in route["lines"]:
                parts.append(f'<path d="{_path(line)}" fill="none" stroke="{colour}" stroke-width="{width}" '
                             'stroke-linejoin="round" stroke-linecap="round"/>')
        for line in route["lines"][:1]:
            parts.append(f'<path d="{_path(line)}" fill="none" stroke="{mat["dash"]}" stroke-width="5" '
                         'stroke-dasharray="18 16" stroke-linejoin="round" stroke-linecap="round"/>')
    parts.append("</svg>")
    return "".join(parts)


def FigureTemplate(tower_id):
    return (f'<node script="TowerAnimeRoot">\n'
            f'  <animation name="figure" src="Tower/{tower_id}" clip="front"/>\n'
            f'</node>\n')


# Where a tower's projectiles leave from, for an attack to the left and to the right: beside the striking hand, on
# the ground line the enemies walk, so a straight shot keeps to the road it is aimed along.
SHOT_POINT = (22, 0)
# An animated shot is drawn this far above the line it flies along: at the height of the hand that throws it, and of
# the bodies it strikes.
SHOT_DRAWN_HEIGHT = 24
# The field shows the cast at this share of the size the detail screens draw it at.
FIGURE_SCALE = 0.6
# Attack types whose projectile is a picture carried along an arc.
PICTURE_SHOTS = (3, 4, 5)


def TowerTemplate(tower_id):
    x, y = SHOT_POINT
    return (f'<node script="TowerScript">\n'
            f'  <sprite name="rangeImage" sprite="Battle/range" order="-59000" active="false"/>\n'
            f'  <sprite name="powerupRangeImage" sprite="Battle/range_next" order="-59001" active="false"/>\n'
            f'  <sprite name="rankingBonusAreaImage" sprite="Battle/ranking_area" order="-58999" active="false"/>\n'
            f'  <node name="rootScale">\n'
            f'    <node name="towerVisible" scale="{FIGURE_SCALE}">\n'
            f'      <animation name="idleAnimRoot" src="Tower/{tower_id}" clip="front"/>\n'
            f'      <animation name="attackAnimRoot" src="Tower/{tower_id}" clip="r" loop="false" active="false"/>\n'
            f'    </node>\n'
            f'  </node>\n'
            f'  <node name="shotPositionL" position="{-x} {y}"/>\n'
            f'  <node name="shotPositionR" position="{x} {y}"/>\n'
            f'  <use template="Battle/TowerMarks" name="marks"/>\n'
            f'</node>\n')


def BulletTemplate(tower_id, attack_type):
    if attack_type in PICTURE_SHOTS:
        return (f'<node script="BulletScript">\n'
                f'  <sprite name="offsetImage" sprite="Bullet/shot{tower_id}" order="-2000" scale="{FIGURE_SCALE}"/>\n'
                f'  <sprite name="bulletSpriteLeft" sprite="Bullet/shot{tower_id}_l" active="false"/>\n'
                f'  <sprite name="bulletSpriteRight" sprite="Bullet/shot{tower_id}" active="false"/>\n'
                f'</node>\n')
    return (f'<node script="BulletScript">\n'
            f'  <animation name="animRoot" src="Bullet/{tower_id}" clip="r" position="0 {SHOT_DRAWN_HEIGHT}" '
            f'scale="{FIGURE_SCALE}"/>\n'
            f'  <animation name="buffAnimRoot" src="Bullet/{tower_id}" clip="r" position="0 {SHOT_DRAWN_HEIGHT}" '
            f'scale="{FIGURE_SCALE * 1.5:g}" active="false"/>\n'
            f'</node>\n')


def _effect(sprite, clips, fps=30):
    return {"fps": fps, "parts": [{"name": "root"}, {"name": "mark", "parent": "root", "sprite": f"Battle/{sprite}"}],
            "clips": clips}


def Effects():
    """The effects' animations, each one sprite keyed over a few frames."""
    pop = {"scaleX": [[0, 0.4], [3, 1.2, "OutQuad"], [8, 1.0]], "scaleY": [[0, 0.4], [3, 1.2, "OutQuad"], [8, 1.0]],
           "alpha": [[0, 1], [5, 1], [8, 0]]}
    impact = lambda turn: {"name": turn, "frames": 10, "tracks": {"mark": {
        "scaleX": [[0, 0.3], [4, 1.1, "OutQuad"], [10, 1.3]], "scaleY": [[0, 0.3], [4, 1.1, "OutQuad"], [10, 1.3]],
        "rotation": [[0, 0], [10, 30 if turn == "l" else -30]], "alpha": [[0, 1], [6, 1], [10, 0]]}}}
    return {
        "hit": _effect("hit", [{"name": "hit", "frames": 8, "tracks": {"mark": pop}}]),
        "impact": _effect("impact", [impact("l"), impact("r")]),
        "hp_up": _effect("hp_up", [{"name": "hp_up", "frames": 30, "tracks": {"mark": {
            "y": [[0, 0], [15, 6, "InOutSine"], [30, 0, "InOutSine"]]}}}]),
        # The splashes play at the fixed step's rate: their frames are how many steps the battle waits for them.
        "splash": _effect("splash", [{"name": "splash", "frames": 12, "tracks": {"mark": {
            "scaleX": [[0, 0.3], [6, 1.0, "OutQuad"], [12, 1.15]], "scaleY": [[0, 0.3], [6, 1.0, "OutQuad"], [12, 1.15]],
            "alpha": [[0, 1], [8, 1], [12, 0]]}}}], fps=50),
        "skill_splash": _effect("skill_splash", [{"name": "skill_splash", "frames": 20, "tracks": {"mark": {
            "scaleX": [[0, 0.2], [10, 1.0, "OutQuad"], [20, 1.05]], "scaleY": [[0, 0.2], [10, 1.0, "OutQuad"], [20, 1.05]],
            "alpha": [[0, 0.9], [12, 0.9], [20, 0]]}}}], fps=50),
        "buff": _effect("powerup_ok", [{"name": "buff", "frames": 18, "tracks": {"mark": {
            "y": [[0, 10], [18, 70, "OutQuad"]], "scaleX": [[0, 0.6], [6, 1.3, "OutQuad"], [18, 1.0]],
            "scaleY": [[0, 0.6], [6, 1.3, "OutQuad"], [18, 1.0]], "alpha": [[0, 1], [12, 1], [18, 0]]}}}]),
        "debuff": _effect("debuff", [{"name": "debuff", "frames": 24, "tracks": {"mark": {
            "y": [[0, 16], [24, -8]], "alpha": [[0, 0], [4, 1], [18, 1], [24, 0]]}}}]),
    }


def generate(content, out):
    for name, animation in Effects().items():
        out.json(f"Animations/Battle/{name}.json", animation)
    for path in content.files("Stages/*.json"):
        found = re.search(r"StageData_(\d+)\.json$", path)
        if not found:
            continue
        stage_id = int(found.group(1))
        layout = json.loads(content.read(path))
        out.write(f"Pictures/Local/BattleGround/ground_{stage_id}.svg", Ground(stage_id, layout))
    for tower in content.table("tower"):
        out.write(f"Templates/Local/TowerAnimeRoot/TowerAnimeRoot_{tower['id']}.xml", FigureTemplate(tower["id"]))
        out.write(f"Templates/Local/TowerVariant/Tower_{tower['id']}.xml", TowerTemplate(tower["id"]))
        if 2 <= tower["type"] <= 8:
            out.write(f"Templates/Local/BulletVariant/Bullet_{tower['id']}.xml",
                      BulletTemplate(tower["id"], tower["type"]))
