"""The cast: every tower's and enemy's rig, clips, icons, medal and projectile, from Cast/towers.json and
Cast/enemies.json.

What it writes, for a tower <id>:
- Art/Tower<id>/<part>.svg, the rig's sprites, and Animations/Tower/<id>.json with the clips "front" (idle), "l" and
  "r" (the strike, towards the left or right). The strike lands on the frame of the tower's `attack_start_time` and
  the clip ends within its `interval`, so the hit and the motion agree.
- Art/TowerIconAtlas/tower<id>.svg (portrait), Art/ShelfTowerIconAtlas/toy_list_<id>.svg (the whole figure),
  Art/TowerMedalIconAtlas/tower_medal_icon_<id>.svg and Art/TowerMedalThumbAtlas/tower_medal_thumb_<id>.svg.
- For a tower that shoots, Art/Bullet/shot<id>.svg and Animations/Bullet/<id>.json (looping "r" and "l"); for one
  that throws in an arc (attack types 3 to 5), also Art/Bullet/shot<id>_l.svg, the shot turned to fly left.
For each rarity 1 to 6, Art/TowerIconFrameAtlas/thumb_frame_<r>.svg and thumb_bg_<r>.svg.
For the challenge modes, Art/ChallengeIconAtlas/challenge_mode_<mode>.svg (and, for the leads' modes, an unlit
challenge_mode_<mode>_off.svg): a badge with the head of the first tower of
each lead (wimb, chdw, pomb, brnt), and one with all four heads (all).
For an enemy <id>: Art/Enemy<id>/<part>.svg, Animations/Enemy/<id>.json ("r" and "l", walking) and
Art/EnemyIconAtlas/EnemyIcon_<id>.svg; for a boss with a skill, Animations/EnemySkill/<id>.json (casting, "r" and "l"
in the walk's order).

The cast files and the tables must list the same ids: a tower or enemy without a look, or a look for an id that the
tables do not have, fails the build.
"""

import math

from _castcreatures import Creature
from _castkit import INK, Filled, Ink, Light, Mix, Scallop, Shade
from _castrig import (FPS, SVG_NS, Bounds, BulletClips, Composed, EnemyClips, EnemySkillClips, Figure, RigParts,
                      SpriteSvg, TowerClips)
from _castshots import Shot

# Attack types whose tower throws something; 4 and 5 throw the tower itself.
SHOOTING_TYPES = range(2, 9)
# Attack types that throw in an arc; their shot has a picture for each side.
ARC_TYPES = range(3, 6)
# The boss skills: summon, energy seal, shield, rush, buffed summon. A boss with one casts it in a clip of its own.
BOSS_SKILLS = range(1, 6)
ICON = 100
# A thrown shot is drawn larger than the figure that throws it: the field shows both at a little over half their size,
# where a seed or a snowball drawn to the figure's scale would be a speck.
SHOT_SCALE = 1.5

RARITY_FRAMES = {1: ("#55B5F0", "#BFE8FF"), 2: ("#6CC24A", "#D4F2B8"), 3: ("#FFC933", "#FFE9A8"),
                 4: ("#8F7BEA", "#E4DBFF"), 5: ("#FF7BA6", "#FFD6E4"), 6: (None, "#FFF4DC")}
RAINBOW = ("#FF7BA6", "#FFC933", "#6CC24A", "#55B5F0", "#8F7BEA")


def generate(content, out):
    looks = content.json("Cast/towers.json")
    creatures = content.json("Cast/enemies.json")
    towers = {row["id"]: row for row in content.table("tower")}
    enemies = {row["id"]: row for row in content.table("enemy")}
    _Match("tower", towers, looks)
    _Match("enemy", enemies, creatures)

    heads = {}
    for key, desc in looks.items():
        tower_id = int(key)
        heads[tower_id] = _WriteTower(out, tower_id, desc, towers[tower_id])
    _WriteChallengeIcons(out, towers, heads)
    for rarity in RARITY_FRAMES:
        out.write(f"Art/TowerIconFrameAtlas/thumb_frame_{rarity}.svg", _Frame(rarity))
        out.write(f"Art/TowerIconFrameAtlas/thumb_bg_{rarity}.svg", _Background(rarity))
    for key, desc in creatures.items():
        _WriteEnemy(out, int(key), desc, enemies[int(key)])


def _Match(kind, rows, looks):
    missing = sorted(set(rows) - {int(key) for key in looks})
    extra = sorted({int(key) for key in looks} - set(rows))
    if missing:
        raise ValueError(f"Cast/{kind}s.json has no look for {kind} ids {missing}")
    if extra:
        raise ValueError(f"Cast/{kind}s.json describes {kind} ids the table lacks: {extra}")


# Towers ----------------------------------------------------------------------------------------------------------

def _WriteTower(out, tower_id, desc, row):
    parts = Figure(desc)
    atlas = f"Tower{tower_id}"
    for part in parts:
        if part.sprite:
            out.write(f"Art/{atlas}/{part.name}.svg", SpriteSvg(part))
    frames, strike = _AttackTiming(row)
    out.json(f"Animations/Tower/{tower_id}.json",
             {"fps": FPS, "parts": RigParts(parts, atlas),
              "clips": TowerClips(parts, frames, strike, desc.get("toolHand", "r"), desc.get("swing", 1.0))})

    figure = Composed(parts)
    face_y = next(part.joint[1] for part in parts if part.name == "face")
    down_to = _HeadAndShoulders(figure, face_y)
    out.write(f"Art/TowerIconAtlas/tower{tower_id}.svg", _Portrait(figure, down_to))
    out.write(f"Art/ShelfTowerIconAtlas/toy_list_{tower_id}.svg", _Standing(Composed(parts, skip=())))
    out.write(f"Art/TowerMedalIconAtlas/tower_medal_icon_{tower_id}.svg", _Medal(figure, desc, 1.0, down_to))
    out.write(f"Art/TowerMedalThumbAtlas/tower_medal_thumb_{tower_id}.svg", _Medal(figure, desc, 0.5, down_to))

    attack_type = row["type"]
    shot = desc.get("shot")
    if attack_type in SHOOTING_TYPES and not shot:
        raise ValueError(f"tower {tower_id} throws (attack type {attack_type}) but its look names no shot")
    if attack_type not in SHOOTING_TYPES and shot:
        raise ValueError(f"tower {tower_id} does not throw (attack type {attack_type}) but its look names a shot")
    if shot:
        if shot == "self":
            # The tower flies as its own projectile, curled up and small.
            svg, spin = f'<g transform="scale(0.55)">{figure}</g>', attack_type == 4
        else:
            svg, spin = Shot(shot)
            svg = f'<g transform="scale({SHOT_SCALE:g})">{svg}</g>'
        out.write(f"Art/Bullet/shot{tower_id}.svg", _Centred(svg))
        if attack_type in ARC_TYPES:
            out.write(f"Art/Bullet/shot{tower_id}_l.svg", _Centred(f'<g transform="scale(-1 1)">{svg}</g>'))
        out.json(f"Animations/Bullet/{tower_id}.json",
                 {"fps": FPS, "parts": [{"name": "root"}, {"name": "shot", "parent": "root",
                                                           "sprite": f"Bullet/shot{tower_id}"}],
                  "clips": BulletClips(12 if spin else 10, spin)})
    return figure, down_to


def _AttackTiming(row):
    """(clip frames, strike frame): the strike at the moment the hit is made, the clip over before the next one."""
    start = row.get("attack_start_time", 0)
    interval = row.get("interval", 1000)
    longest = max(4, math.floor(interval * FPS / 1000))
    if start <= 0:  # a tower that never strikes still cheers when its clip is asked for
        return min(18, longest), min(6, longest - 1)
    strike = max(2, round(start * FPS / 1000))
    frames = min(longest, strike + 10)
    if frames * 1000 / FPS <= start:
        frames = min(longest, math.floor(start * FPS / 1000) + 1)
    return frames, min(strike, frames - 1)


def _Fit(figure, box, margin, top_share=1.0, down_to=None):
    """A transform that fits a figure's upper `top_share` of height (or its part above `down_to`) into a square box."""
    x, y, w, h = Bounds(figure)
    shown = h * top_share if down_to is None else down_to - y
    k = min((box - 2 * margin) / shown, (box - 2 * margin) / w, 1.2)
    tx = box / 2 - (x + w / 2) * k
    ty = margin - y * k
    if top_share >= 1.0 and down_to is None:
        ty = box / 2 - (y + h / 2) * k
    return f"translate({tx:.2f} {ty:.2f}) scale({k:.3f})"


def _HeadAndShoulders(figure, face_y):
    """How far down a portrait shows the figure: from the top of its hat to below its mouth."""
    _, top, _, height = Bounds(figure)
    return min(top + height, max(face_y + 36, top + 0.6 * height))


def _Portrait(figure, down_to):
    """Head and shoulders, cut to the inside of the icon frame."""
    inner = f'<rect x="4" y="4" width="{ICON - 8}" height="{ICON - 8}" rx="14"/>'
    return (f'<svg xmlns="{SVG_NS}" viewBox="0 0 {ICON} {ICON}" data-scale="2">'
            f'<clipPath id="cut">{inner}</clipPath><g clip-path="url(#cut)">'
            f'<g transform="{_Fit(figure, ICON, 6, down_to=down_to)}">{figure}</g></g></svg>')


def _Standing(figure):
    x, y, w, h = Bounds(figure)
    return f'<svg xmlns="{SVG_NS}" viewBox="{x} {y} {w} {h}" data-pivot="origin">{figure}</svg>'


def _Centred(svg):
    x, y, w, h = Bounds(svg)
    half_w = max(-x, x + w)
    half_h = max(-y, y + h)
    return (f'<svg xmlns="{SVG_NS}" viewBox="{-half_w} {-half_h} {2 * half_w} {2 * half_h}" data-pivot="origin">'
            f'{svg}</svg>')


def _Medal(figure, desc, scale, down_to):
    size = 80
    rim = Scallop(40, 40, 34, 16, 7)
    tint = desc.get("medal", desc.get("costume", "#FFB3CF"))
    medal = (f'<path d="M24 62L16 80L28 76L34 86L40 66Z" fill="{Shade(tint)}"/>'
             f'<path d="M56 62L64 80L52 76L46 86L40 66Z" fill="{tint}"/>'
             + Filled(rim, "#FFD34D", "#E5A21B", offset=(-3, -4))
             + f'<circle cx="40" cy="40" r="26" fill="{Light(tint)}"/>')
    face = (f'<clipPath id="disc"><circle cx="40" cy="40" r="24"/></clipPath><g clip-path="url(#disc)">'
            f'<g transform="translate(14 14) {_Fit(figure, 52, 2, down_to=down_to)}">{figure}</g></g>'
            f'<circle cx="40" cy="40" r="26" fill="none" stroke="{INK}" stroke-width="3"/>')
    drawn = f'<g transform="scale({scale:g})">{Ink(medal, 4)}{face}</g>'
    return f'<svg xmlns="{SVG_NS}" viewBox="0 -2 {size * scale:g} {(size + 8) * scale:g}" data-scale="2">{drawn}</svg>'


# The leads of the challenge modes, in mode order after "all", and the colour of each one's badge.
CHALLENGE_LEADS = (("wimb", "#6CC24A"), ("chdw", "#FFC933"), ("pomb", "#B78CF0"), ("brnt", "#E0955A"))


def _WriteChallengeIcons(out, towers, heads):
    lead_heads = []
    for flag, tint in CHALLENGE_LEADS:
        ids = sorted(tower_id for tower_id, row in towers.items() if row[flag] and tower_id in heads)
        if not ids:
            raise ValueError(f"no tower of the lead '{flag}' for its challenge icon")
        figure, down_to = heads[ids[0]]
        lead_heads.append((figure, down_to))
        badge = _ChallengeBadge(tint, [(figure, down_to, 14, 14, 52)])
        out.write(f"Art/ChallengeIconAtlas/challenge_mode_{flag}.svg", badge)
        out.write(f"Art/ChallengeIconAtlas/challenge_mode_{flag}_off.svg", _Unlit(badge))
    # Every tower: the four heads share the disc, two above and two below.
    places = ((10, 10), (38, 10), (10, 38), (38, 38))
    shared = [(figure, down_to, x, y, 32) for (figure, down_to), (x, y) in zip(lead_heads, places)]
    out.write("Art/ChallengeIconAtlas/challenge_mode_all.svg", _ChallengeBadge("#FF7BA6", shared))


def _Unlit(svg):
    """The same badge greyed and faded: a mode not cleared yet."""
    start = svg.index(">") + 1
    end = svg.rindex("</svg>")
    grey = '<defs><filter id="unlit"><feColorMatrix type="saturate" values="0"/></filter></defs>'
    return f'{svg[:start]}{grey}<g filter="url(#unlit)" opacity="0.55">{svg[start:end]}</g></svg>'


def _ChallengeBadge(tint, faces):
    """A round badge with a scalloped rim in the mode's colour and the given heads (figure, cut, x, y, box) inside."""
    rim = Filled(Scallop(40, 40, 36, 18, 5), tint, Shade(tint), offset=(-3, -4))
    disc = f'<circle cx="40" cy="40" r="27" fill="{Light(tint)}"/>'
    inside = "".join(f'<g transform="translate({x} {y}) {_Fit(figure, box, 2, down_to=down_to)}">{figure}</g>'
                     for figure, down_to, x, y, box in faces)
    face = (f'<clipPath id="disc"><circle cx="40" cy="40" r="25"/></clipPath><g clip-path="url(#disc)">{inside}</g>'
            f'<circle cx="40" cy="40" r="27" fill="none" stroke="{INK}" stroke-width="3"/>')
    return f'<svg xmlns="{SVG_NS}" viewBox="0 0 80 80" data-scale="2">{Ink(rim + disc, 4)}{face}</svg>'


def _Frame(rarity):
    band, _ = RARITY_FRAMES[rarity]
    ring = 'M2 18Q2 2 18 2H82Q98 2 98 18V82Q98 98 82 98H18Q2 98 2 82Z'
    hole = 'M10 22Q10 10 22 10H78Q90 10 90 22V78Q90 90 78 90H22Q10 90 10 78Z'
    defs = ""
    fill = band
    if band is None:
        stops = "".join(f'<stop offset="{i / (len(RAINBOW) - 1):.2f}" stop-color="{c}"/>' for i, c in enumerate(RAINBOW))
        defs = f'<defs><linearGradient id="rainbow" x1="0" y1="0" x2="1" y2="1">{stops}</linearGradient></defs>'
        fill = "url(#rainbow)"
    gloss = '<path d="M14 8H86" stroke="#fff" stroke-width="3" opacity=".6" stroke-linecap="round"/>'
    studs = ""
    if rarity >= 4:
        studs = "".join(f'<circle cx="{x}" cy="{y}" r="3.5" fill="#FFF4DC" stroke="{INK}" stroke-width="2"/>'
                        for x, y in ((6, 6), (94, 6), (6, 94), (94, 94)))
    return (f'<svg xmlns="{SVG_NS}" viewBox="0 0 {ICON} {ICON}" data-scale="2">{defs}'
            f'<path d="{ring}{hole}" fill="{fill}" fill-rule="evenodd" stroke="{INK}" stroke-width="4" '
            f'stroke-linejoin="round"/>{gloss}{studs}</svg>')


def _Background(rarity):
    _, colour = RARITY_FRAMES[rarity]
    rays = "".join(f'<path d="M50 56L{50 + 90 * math.cos(math.radians(a)):.1f} {56 + 90 * math.sin(math.radians(a)):.1f}'
                   f'L{50 + 90 * math.cos(math.radians(a + 15)):.1f} {56 + 90 * math.sin(math.radians(a + 15)):.1f}Z" '
                   f'fill="#fff" opacity=".35"/>' for a in range(0, 360, 30))
    extra = ""
    if rarity == 6:
        stops = "".join(f'<stop offset="{i / (len(RAINBOW) - 1):.2f}" stop-color="{Mix(c, "#FFFFFF", 0.6)}"/>'
                        for i, c in enumerate(RAINBOW))
        extra = f'<defs><linearGradient id="soft" x1="0" y1="0" x2="1" y2="1">{stops}</linearGradient></defs>'
        colour = "url(#soft)"
    return (f'<svg xmlns="{SVG_NS}" viewBox="0 0 {ICON} {ICON}" data-scale="2">{extra}'
            f'<clipPath id="inside"><rect x="4" y="4" width="92" height="92" rx="14"/></clipPath>'
            f'<g clip-path="url(#inside)"><rect width="{ICON}" height="{ICON}" fill="{colour}"/>{rays}</g></svg>')


# Enemies ---------------------------------------------------------------------------------------------------------

def _WriteEnemy(out, enemy_id, desc, row):
    parts = Creature(desc)
    atlas = f"Enemy{enemy_id}"
    scale = 2 if row.get("boss") else 1.5
    for part in parts:
        if part.sprite:
            out.write(f"Art/{atlas}/{part.name}.svg", SpriteSvg(part, scale))
    hover = desc["kind"] in ("moth", "ghost", "suds", "shade")
    out.json(f"Animations/Enemy/{enemy_id}.json",
             {"fps": FPS, "parts": RigParts(parts, atlas), "clips": EnemyClips(parts, desc.get("step", 24), hover)})
    if row.get("boss") and row.get("skill_type", 0) in BOSS_SKILLS:
        out.json(f"Animations/EnemySkill/{enemy_id}.json",
                 {"fps": FPS, "parts": RigParts(parts, atlas), "clips": EnemySkillClips(parts)})
    figure = Composed(parts)
    colour = "#F3D6E8" if row.get("boss") else "#D8E4F2"
    out.write(f"Art/EnemyIconAtlas/EnemyIcon_{enemy_id}.svg",
              f'<svg xmlns="{SVG_NS}" viewBox="0 0 {ICON} {ICON}" data-scale="2">'
              f'<rect x="2" y="2" width="96" height="96" rx="16" fill="{colour}" stroke="{INK}" stroke-width="4"/>'
              f'<clipPath id="cut"><rect x="4" y="4" width="92" height="92" rx="14"/></clipPath>'
              f'<g clip-path="url(#cut)"><g transform="{_Fit(figure, ICON, 8)}">{figure}</g></g></svg>')
