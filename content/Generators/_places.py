"""The places of the story, each a 1280 x 720 backdrop with its floor in the lower third, where the cast stands
(feet between y 560 and 690). Talk pictures, album pictures and the tower view's backgrounds all start from one of
these, so a place looks the same wherever it is shown.

Backdrops are quieter than what stands on them: softer colours, thinner detail, and nothing at the height of a toy's
face in the middle of the floor.
"""

import random

from _castkit import Mix, Shade
from _picturekit import BLUE, CREAM, GOLD, GREEN, INK, PINK, PURPLE, RED, Glow, Shadow, Sparkle, Star

W, H = 1280, 720


def Inked(body, width=4):
    return f'<g stroke="{INK}" stroke-width="{width:g}" stroke-linejoin="round" stroke-linecap="round">{body}</g>'


def _Stars(rng, count, top, bottom, colour="#FFF6C8", left=0, right=W):
    out = []
    for _ in range(count):
        x, y = rng.uniform(left, right), rng.uniform(top, bottom)
        r = rng.choice((3, 4, 5, 7, 9))
        out.append(Sparkle(x, y, r, colour) if r < 7 else Star(x, y, r, "#FFF27A", outline=False))
    return "".join(out)


def Cloud(x, y, k=1.0, fill="#FFFFFF", outline=True):
    d = "M-70 0Q-86 -34-50 -38Q-40 -72 0 -62Q30 -84 52 -52Q90 -52 78 0Z"
    stroke = f' stroke="{INK}" stroke-width="{4 / k:g}"' if outline else ""
    return f'<path d="{d}" transform="translate({x:g} {y:g}) scale({k:g})" fill="{fill}"{stroke}/>'


def _Tree(x, y, k=1.0, leaf="#4FA83D", fruit=True):
    apple = f'<circle cx="14" cy="-56" r="5" fill="{RED}" stroke-width="2.5"/>' if fruit else ""
    return (f'<g transform="translate({x:g} {y:g}) scale({k:g})">' + Shadow(0, 0, 38, 10) + Inked(
        '<rect x="-9" y="-34" width="18" height="34" rx="5" fill="#B57A48"/>'
        f'<circle cy="-62" r="32" fill="{leaf}"/>'
        f'<ellipse cx="-10" cy="-76" rx="14" ry="8" fill="{Mix(leaf, "#FFFFFF", 0.3)}" stroke="none"/>' + apple)
            + '</g>')


def _Flower(x, y, petal=CREAM, k=1.0):
    return (f'<g transform="translate({x:g} {y:g}) scale({k:g})">' + Inked(
        f'<path d="M0 0V-22" fill="none" stroke-width="3"/><g fill="{petal}" stroke-width="3">'
        '<circle cx="0" cy="-34" r="7"/><circle cx="8" cy="-27" r="7"/><circle cx="-8" cy="-27" r="7"/></g>'
        f'<circle cy="-29" r="5" fill="{GOLD}" stroke-width="3"/>', 3) + '</g>')


def _Planks(top, colour="#C98F55", line="#A8723F"):
    lines = "".join(f'<path d="M0 {y:g}H{W}" stroke="{line}" stroke-width="3"/>'
                    for y in range(top + 40, H, 46))
    joints = "".join(f'<path d="M{x + (row % 2) * 120:g} {top + 40 + row * 46:g}v46" stroke="{line}" '
                     f'stroke-width="3"/>' for row in range(8) for x in range(80, W, 260))
    return (f'<rect y="{top}" width="{W}" height="{H - top}" fill="{colour}"/>{lines}{joints}'
            f'<rect y="{top}" width="{W}" height="14" fill="{Shade(colour)}"/>'
            f'<path d="M0 {top}H{W}" stroke="{INK}" stroke-width="4"/>')


def _Window(x, y, width, height, sky, content="", curtain=PINK):
    frame = Inked(f'<rect x="{x:g}" y="{y:g}" width="{width:g}" height="{height:g}" rx="6" fill="{sky}"/>')
    bars = Inked(f'<path d="M{x + width / 2:g} {y:g}V{y + height:g}M{x:g} {y + height / 2:g}H{x + width:g}" '
                'fill="none" stroke-width="8"/>', 0) + (
        f'<path d="M{x + width / 2:g} {y:g}V{y + height:g}M{x:g} {y + height / 2:g}H{x + width:g}" '
        f'fill="none" stroke="{CREAM}" stroke-width="6"/>')
    cid = f"win{x:.0f}{y:.0f}"
    inside = (f'<clipPath id="{cid}"><rect x="{x:g}" y="{y:g}" width="{width:g}" height="{height:g}"/></clipPath>'
              f'<g clip-path="url(#{cid})">{content}</g>')
    sill = Inked(f'<rect x="{x - 16:g}" y="{y + height - 2:g}" width="{width + 32:g}" height="16" rx="5" '
                f'fill="{CREAM}"/>')
    rod = Inked(f'<rect x="{x - 40:g}" y="{y - 26:g}" width="{width + 80:g}" height="12" rx="6" fill="#B57A48"/>')
    left = (f'M{x - 34:g} {y - 20:g}H{x + width * 0.22:g}Q{x + width * 0.12:g} {y + height * 0.5:g} '
            f'{x + width * 0.18:g} {y + height + 20:g}H{x - 34:g}Z')
    right = (f'M{x + width + 34:g} {y - 20:g}H{x + width * 0.78:g}Q{x + width * 0.88:g} {y + height * 0.5:g} '
             f'{x + width * 0.82:g} {y + height + 20:g}H{x + width + 34:g}Z')
    curtains = Inked(f'<path d="{left}" fill="{curtain}"/><path d="{right}" fill="{curtain}"/>') if curtain else ""
    return frame + inside + bars + sill + curtains + rod


def _Moon(x, y, r, glow=True):
    halo = Glow(x, y, r * 2.6, "#FFF6C8", 0.45) if glow else ""
    return halo + Inked(f'<circle cx="{x:g}" cy="{y:g}" r="{r:g}" fill="#FFE98A"/>'
                       f'<circle cx="{x - r * .3:g}" cy="{y - r * .2:g}" r="{r * .18:g}" fill="#F5D66A" stroke="none"/>'
                       f'<circle cx="{x + r * .35:g}" cy="{y + r * .3:g}" r="{r * .12:g}" fill="#F5D66A" '
                       f'stroke="none"/>')


def _Bed(x, floor, dark=False):
    blanket = "#6E8FD6" if dark else BLUE
    return Inked(
        f'<rect x="{x:g}" y="{floor - 250:g}" width="26" height="250" rx="8" fill="#B57A48"/>'
        f'<rect x="{x + 20:g}" y="{floor - 120:g}" width="420" height="70" rx="10" fill="#C98F55"/>'
        f'<path d="M{x + 30:g} {floor - 118:g}Q{x + 40:g} {floor - 186:g} {x + 130:g} {floor - 176:g}'
        f'Q{x + 200:g} {floor - 230:g} {x + 290:g} {floor - 184:g}Q{x + 400:g} {floor - 190:g} {x + 440:g} '
        f'{floor - 118:g}V{floor - 60:g}H{x + 30:g}Z" fill="{blanket}"/>'
        f'<path d="M{x + 60:g} {floor - 140:g}Q{x + 180:g} {floor - 150:g} {x + 250:g} {floor - 130:g}'
        f'M{x + 280:g} {floor - 160:g}Q{x + 360:g} {floor - 150:g} {x + 410:g} {floor - 132:g}" fill="none" '
        f'stroke="{Shade(blanket)}" stroke-width="5"/>'
        f'<ellipse cx="{x + 86:g}" cy="{floor - 172:g}" rx="58" ry="26" fill="{CREAM}"/>'
        f'<rect x="{x + 440:g}" y="{floor - 190:g}" width="24" height="190" rx="8" fill="#B57A48"/>'
        f'<rect x="{x + 34:g}" y="{floor - 52:g}" width="14" height="52" fill="#8A5632"/>'
        f'<rect x="{x + 416:g}" y="{floor - 52:g}" width="14" height="52" fill="#8A5632"/>')


def _Peekers(x, y, colour="#FFF27A", count=3, spread=70):
    eyes = []
    for i in range(count):
        cx = x + i * spread
        cy = y + (i % 2) * 8
        eyes.append(f'<path d="M{cx - 16:g} {cy - 3:g}L{cx - 2:g} {cy + 1:g}Q{cx - 8:g} {cy + 10:g} {cx - 16:g} '
                    f'{cy + 3:g}Z" fill="{colour}"/><path d="M{cx + 16:g} {cy - 3:g}L{cx + 2:g} {cy + 1:g}Q{cx + 8:g} '
                    f'{cy + 10:g} {cx + 16:g} {cy + 3:g}Z" fill="{colour}"/>')
    return "".join(eyes)


def _Blocks(x, y, k=1.0):
    """Letter-less toy blocks: a dot, a star and a heart on their faces."""
    def block(bx, by, colour, mark, turn):
        return (f'<g transform="translate({bx:g} {by:g}) rotate({turn:g})">' + Inked(
            f'<rect x="-28" y="-28" width="56" height="56" rx="8" fill="{colour}"/>'
            f'<rect x="-20" y="-20" width="40" height="40" rx="5" fill="none" stroke="#FFFFFF" stroke-width="3" '
            f'opacity=".7"/>') + mark + '</g>')
    star = Star(0, 0, 13, "#FFFFFF")
    heart = Inked('<path d="M0 12C-18 0-14 -14-6 -14C-2 -14 0 -10 0 -8C0 -10 2 -14 6 -14C14 -14 18 0 0 12Z" '
                 'fill="#FFFFFF"/>', 3)
    dot = Inked('<circle r="9" fill="#FFFFFF"/>', 3)
    return (f'<g transform="translate({x:g} {y:g}) scale({k:g})">' + Shadow(30, 30, 80, 12)
            + block(0, 0, PINK, heart, -6) + block(62, 4, BLUE, dot, 4) + block(30, -52, GOLD, star, -2) + '</g>')


def _CastleToy(x, y, k=1.0):
    return (f'<g transform="translate({x:g} {y:g}) scale({k:g})">' + Shadow(0, 0, 96, 14) + Inked(
        '<rect x="-52" y="-96" width="104" height="96" fill="#FFF4DC"/>'
        '<path d="M-22 0V-36a22 22 0 0 1 44 0V0Z" fill="#8A5632"/>'
        '<rect x="-84" y="-116" width="40" height="116" rx="4" fill="#55B5F0"/>'
        '<path d="M-92 -116L-64 -166L-36 -116Z" fill="#FF5D73"/>'
        '<rect x="44" y="-116" width="40" height="116" rx="4" fill="#55B5F0"/>'
        '<path d="M36 -116L64 -166L92 -116Z" fill="#FF5D73"/>'
        '<rect x="-71" y="-92" width="14" height="22" rx="7" fill="#FFE27A" stroke-width="3"/>'
        '<rect x="57" y="-92" width="14" height="22" rx="7" fill="#FFE27A" stroke-width="3"/>'
        '<path d="M0 -96V-150l30 11l-30 11" fill="#FFC933"/>') + '</g>')


def _Rug(cx, cy, rx, ry, colour=PURPLE):
    return Inked(f'<ellipse cx="{cx:g}" cy="{cy:g}" rx="{rx:g}" ry="{ry:g}" fill="{colour}"/>') + (
        f'<ellipse cx="{cx:g}" cy="{cy:g}" rx="{rx - 24:g}" ry="{ry - 14:g}" fill="none" stroke="#FFFFFF" '
        f'stroke-width="4" stroke-dasharray="16 12" opacity=".7"/>')


def _Bunting(x1, y1, x2, y2, sag=40, colours=(PINK, GOLD, BLUE, GREEN, PURPLE), size=26):
    out = [f'<path d="M{x1:g} {y1:g}Q{(x1 + x2) / 2:g} {(y1 + y2) / 2 + sag * 2:g} {x2:g} {y2:g}" fill="none" '
           f'stroke="{INK}" stroke-width="3"/>']
    steps = max(2, int(abs(x2 - x1) / (size * 1.6)))
    for i in range(steps):
        t = (i + 0.5) / steps
        px = (1 - t) ** 2 * x1 + 2 * (1 - t) * t * (x1 + x2) / 2 + t * t * x2
        py = (1 - t) ** 2 * y1 + 2 * (1 - t) * t * ((y1 + y2) / 2 + sag * 2) + t * t * y2
        colour = colours[i % len(colours)]
        out.append(f'<path d="M{px - size / 2:g} {py:g}L{px:g} {py + size * 1.1:g}L{px + size / 2:g} {py:g}Z" '
                   f'fill="{colour}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    return "".join(out)


def _Lights(x1, y1, x2, y2, sag=30, count=14):
    out = [f'<path d="M{x1:g} {y1:g}Q{(x1 + x2) / 2:g} {(y1 + y2) / 2 + sag * 2:g} {x2:g} {y2:g}" fill="none" '
           f'stroke="{INK}" stroke-width="3"/>']
    colours = ("#FFE27A", "#FF9DB8", "#9FD8FF", "#B8F09A")
    for i in range(count):
        t = (i + 0.5) / count
        px = (1 - t) ** 2 * x1 + 2 * (1 - t) * t * (x1 + x2) / 2 + t * t * x2
        py = (1 - t) ** 2 * y1 + 2 * (1 - t) * t * ((y1 + y2) / 2 + sag * 2) + t * t * y2
        colour = colours[i % len(colours)]
        out.append(Glow(px, py + 12, 26, colour, 0.55) +
                   f'<ellipse cx="{px:g}" cy="{py + 12:g}" rx="8" ry="11" fill="{colour}" stroke="{INK}" '
                   f'stroke-width="3"/>')
    return "".join(out)


# The places ------------------------------------------------------------------------------------------------------

def Bedroom(night=True):
    """The child's bedroom: the window, the bed, the block castle; at night, eyes under the bed."""
    rng = random.Random(1)
    wall = "#4B4F8C" if night else "#FFE9C2"
    stripe = "#555A98" if night else "#FFF1D6"
    stripes = "".join(f'<rect x="{x}" y="0" width="40" height="560" fill="{stripe}"/>' for x in range(0, W, 80))
    sky = "#25285A" if night else "#9FD8FF"
    outside = (_Stars(rng, 16, 170, 360, left=180, right=470) + _Moon(390, 220, 34)) if night else (
        Cloud(260, 250, 0.6) + '<path d="M150 380Q260 300 380 350T520 340V400H150Z" fill="#8ADB5E"/>')
    floor = "#8E6A57" if night else "#C98F55"
    body = (f'<rect width="{W}" height="{H}" fill="{wall}"/>{stripes}'
            f'<rect y="520" width="{W}" height="40" fill="{"#3C3F75" if night else "#FFF4DC"}"/>'
            + _Window(180, 170, 290, 220, sky, outside, curtain="#C8608C" if night else PINK)
            + _Planks(560, floor, Shade(floor))
            + _Rug(640, 650, 420, 56, "#6D5BB8" if night else PURPLE))
    bed = _Bed(780, 590, dark=night)
    under = (f'<rect x="824" y="538" width="380" height="40" fill="{INK}" opacity=".75"/>'
             + (_Peekers(880, 554, count=3, spread=110) if night else ""))
    lamp = ""
    if night:
        lamp = (Glow(1180, 380, 120, "#FFE98A", 0.35) + Inked(
            '<rect x="1150" y="420" width="60" height="140" rx="8" fill="#B57A48"/>'
            '<path d="M1180 420V380" fill="none"/><circle cx="1180" cy="366" r="24" fill="#FFE98A"/>'))
        shade = f'<rect width="{W}" height="{H}" fill="#1C1F4A" opacity=".18"/>'
    else:
        shade = ""
    return body + bed + under + lamp + _CastleToy(130, 640, 0.9) + _Blocks(1100, 650, 0.8) + shade


def Meadow():
    """The meadow mat: sky, soft hills, trees and a winding road. The hills run past the edges, so their outline
    never draws a line down the picture's sides."""
    body = (f'<rect width="{W}" height="{H}" fill="#BFE8FF"/>'
            + Cloud(220, 260, 0.9) + Cloud(760, 240, 0.7) + Cloud(1100, 280, 0.8)
            + Inked('<path d="M-20 380H0Q220 250 460 340T900 320T1280 330H1300V740H-20Z" fill="#8ED06A"/>')
            + Inked('<path d="M-20 470H0Q300 400 640 450T1280 440H1300V740H-20Z" fill="#A5DB72"/>')
            + '<path d="M0 560Q320 520 640 540T1280 530V720H0Z" fill="#9AD467"/>'
            + Inked('<path d="M520 720Q560 600 700 560T900 460" fill="none" stroke="#E2C48E" stroke-width="84"/>', 0)
            + '<path d="M520 720Q560 600 700 560T900 460" fill="none" stroke="#F6DEB0" stroke-width="70"/>'
            + '<path d="M520 720Q560 600 700 560T900 460" fill="none" stroke="#D9B97E" stroke-width="5" '
              'stroke-dasharray="18 16"/>')
    props = (_Tree(120, 470, 1.1) + _Tree(1040, 430, 0.9) + _Tree(1180, 480, 1.2) + _Tree(330, 360, 0.7)
             + Inked('<ellipse cx="250" cy="620" rx="120" ry="38" fill="#6FC6EE"/>'
                    '<path d="M200 616q14 -10 28 0t28 0" fill="none" stroke="#FFFFFF"/>'))
    petals = (CREAM, PINK, CREAM, "#FFE27A")
    flowers = "".join(_Flower(x, y, petals[n % 4], 0.9) for n, (x, y) in enumerate(
        ((60, 680), (420, 700), (860, 690), (980, 620), (1220, 650), (1120, 700), (380, 560), (150, 560))))
    return body + props + flowers


def Beach():
    body = (f'<rect width="{W}" height="{H}" fill="#BFE8FF"/>'
            + Glow(1080, 250, 160, "#FFE98A", 0.5)
            + Inked('<circle cx="1080" cy="250" r="52" fill="#FFD34D"/>')
            + Cloud(300, 270, 0.8) + Cloud(700, 250, 0.6)
            + Inked('<path d="M0 330H1280V470H0Z" fill="#55B5F0"/>')
            + '<path d="M0 360q40 -14 80 0t80 0t80 0t80 0t80 0t80 0t80 0t80 0t80 0t80 0t80 0t80 0t80 0t80 0t80 0'
              't80 0" fill="none" stroke="#BFE8FF" stroke-width="5"/>'
              '<path d="M40 410q40 -14 80 0t80 0t80 0t80 0t80 0t80 0t80 0t80 0t80 0t80 0t80 0t80 0t80 0t80 0t80 0" '
              'fill="none" stroke="#9FD8FF" stroke-width="5"/>'
            + Inked('<path d="M0 470Q160 440 320 470T640 466T960 470T1280 460V720H0Z" fill="#F5DFA3"/>')
            + '<path d="M0 490Q160 462 320 490T640 486T960 490T1280 480" fill="none" stroke="#FFFFFF" '
              'stroke-width="8" opacity=".7"/>')
    props = Inked(
        '<g transform="translate(140 640)"><path d="M-30 0Q-36 -44 0 -48Q36 -44 30 0Z" fill="#FF9DB8"/>'
        '<path d="M0 -46V0M-16 -40L-10 0M16 -40L10 0" fill="none" stroke-width="3"/></g>'
        '<g transform="translate(1150 660)"><path d="M0 -48L10 -22L38 -20L16 -4L24 22L0 8L-24 22L-16 -4L-38 -20'
        'L-10 -22Z" fill="#FF8A5C"/></g>'
        '<g transform="translate(1010 600)"><path d="M-38 -64H38L28 0H-28Z" fill="#55B5F0"/>'
        '<path d="M-38 -64Q0 -110 38 -64" fill="none"/><rect x="-40" y="-72" width="80" height="12" rx="5" '
        'fill="#FFC933"/></g>'
        '<g transform="translate(240 560) rotate(-8)"><path d="M0 -40L0 60" stroke-width="6"/>'
        '<path d="M-120 -40Q0 -120 120 -40Z" fill="#FF7BA6"/><path d="M-60 -40Q-40 -96 0 -104Q40 -96 60 -40" '
        'fill="none"/></g>')
    return body + props + Inked('<g transform="translate(600 690) scale(0.6)"><path d="M-30 0Q-36 -44 0 -48Q36 -44 30 '
                               '0Z" fill="#FFF4DC"/></g>')


def Bath():
    tiles = "".join(f'<rect x="{x + 3}" y="{y + 3}" width="74" height="74" rx="8" fill="#D8F1FF"/>'
                    for x in range(0, W, 80) for y in range(0, 480, 80))
    body = (f'<rect width="{W}" height="{H}" fill="#BFE8FF"/>{tiles}'
            + Inked('<rect x="-10" y="480" width="1300" height="260" fill="#FFFFFF"/>')
            + "".join(f'<path d="M{x} 480V720" stroke="#DDEFF8" stroke-width="4"/>' for x in range(80, W, 160))
            + Inked('<path d="M60 300H720Q740 300 736 330L712 500Q704 540 660 540H120Q76 540 68 500L44 330Q40 300 60 300'
                   'Z" fill="#FFFFFF"/><rect x="40" y="286" width="700" height="30" rx="14" fill="#F3C8FF"/>'
                   '<rect x="120" y="536" width="30" height="40" rx="8" fill="#FFC933"/>'
                   '<rect x="630" y="536" width="30" height="40" rx="8" fill="#FFC933"/>'
                   '<path d="M660 286V200Q660 170 690 170H720" fill="none" stroke-width="12"/>'
                   '<path d="M660 286V200Q660 170 690 170H720" fill="none" stroke="#DDE8F0" stroke-width="6"/>'))
    foam = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#FFFFFF" stroke="{INK}" stroke-width="3"/>'
                   for n, (x, y) in enumerate(((100, 282), (150, 268), (210, 276), (270, 262), (330, 278),
                                               (400, 266), (460, 280), (520, 262), (580, 276), (630, 268)))
                   for r in (30 + (n % 3) * 6,))
    bubbles = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#FFFFFF" fill-opacity=".55" stroke="{INK}" '
                      f'stroke-width="3"/><circle cx="{x - r * .35:g}" cy="{y - r * .35:g}" r="{r * .22:g}" '
                      f'fill="#FFFFFF"/>' for x, y, r in ((200, 220, 22), (320, 200, 16), (520, 210, 26),
                                                          (880, 200, 18), (1000, 240, 14), (1160, 420, 24),
                                                          (780, 260, 12)))
    towel = Inked('<rect x="900" y="120" width="200" height="16" rx="8" fill="#DDE8F0"/>'
                 '<path d="M920 128H1080V360Q1000 380 920 360Z" fill="#FF9DB8"/>'
                 '<path d="M920 320Q1000 340 1080 320" fill="none" stroke="#FFFFFF" stroke-width="6"/>')
    duck = Inked('<g transform="translate(560 296) scale(0.9)"><path d="M-34 -10Q-34 -40 0 -34Q6 -66 24 -60Q40 -56 '
                '34 -40Q44 -38 44 -32L30 -30Q34 -6 0 0Q-30 0-34 -10Z" fill="#FFD34D"/>'
                '<circle cx="20" cy="-48" r="4" fill="#4A2C2A" stroke="none"/></g>')
    soap = Inked('<rect x="1120" y="610" width="90" height="44" rx="18" fill="#F3C8FF"/>'
                '<ellipse cx="1150" cy="622" rx="16" ry="5" fill="#FFFFFF" stroke="none" opacity=".7"/>')
    return body + foam + towel + bubbles + duck + soap


def Kitchen():
    wall = "#FFE9C2"
    checks = "".join(f'<rect x="{x}" y="{y}" width="80" height="40" fill="#FF9DB8" opacity=".55"/>'
                     for y in range(470, H, 80) for x in range(0, W, 160)) + "".join(
        f'<rect x="{x + 80}" y="{y + 40}" width="80" height="40" fill="#FF9DB8" opacity=".55"/>'
        for y in range(470, H, 80) for x in range(0, W, 160))
    body = (f'<rect width="{W}" height="{H}" fill="{wall}"/>'
            + "".join(f'<circle cx="{x}" cy="{y}" r="6" fill="#FFD7A0"/>' for x in range(40, W, 90)
                      for y in range(40, 460, 90))
            + Inked('<rect x="80" y="60" width="360" height="220" rx="10" fill="#C98F55"/>'
                   '<rect x="100" y="80" width="150" height="180" rx="6" fill="#DDA76B"/>'
                   '<rect x="270" y="80" width="150" height="180" rx="6" fill="#DDA76B"/>'
                   '<circle cx="236" cy="170" r="7" fill="#FFC933"/><circle cx="284" cy="170" r="7" fill="#FFC933"/>')
            + _Window(820, 70, 260, 200, "#9FD8FF", Cloud(920, 170, 0.5) +
                      '<path d="M820 240Q950 190 1080 230V270H820Z" fill="#8ADB5E"/>', curtain="#FFC933")
            + Inked(f'<rect x="-10" y="450" width="1300" height="300" fill="{CREAM}"/>') + checks
            + f'<rect y="450" width="{W}" height="18" fill="#F0D9B0"/>')
    things = Inked(
        '<g transform="translate(1080 520)"><ellipse cy="-14" rx="86" ry="30" fill="#FFFFFF"/>'
        '<ellipse cy="-14" rx="56" ry="17" fill="#F3E6CE"/></g>'
        '<g transform="translate(170 500)"><path d="M-50 -110H50L40 0H-40Z" fill="#FF8FA8"/>'
        '<path d="M48 -90Q86 -80 44 -30" fill="none" stroke-width="8"/>'
        '<path d="M-50 -110H50" stroke-width="6"/></g>'
        '<g transform="translate(360 470)"><path d="M-70 0Q-80 -80 0 -90Q80 -80 70 0Z" fill="#8FD0F0"/>'
        '<path d="M70 -50Q110 -60 116 -90" fill="none" stroke-width="10"/>'
        '<path d="M-78 -40Q-110 -30-100 10" fill="none" stroke-width="8"/>'
        '<ellipse cy="-92" rx="30" ry="10" fill="#FFFFFF"/><circle cy="-106" r="9" fill="#FFC933"/></g>'
        '<g transform="translate(960 470) rotate(-10)"><path d="M-70 -6L40 -20" fill="none" stroke-width="12"/>'
        '<path d="M-70 -6L40 -20" fill="none" stroke="#DDE8F0" stroke-width="6"/>'
        '<ellipse cx="58" cy="-23" rx="26" ry="15" fill="#DDE8F0"/></g>')
    crumbs = "".join(f'<circle cx="{x}" cy="{y}" r="5" fill="#E5B36A"/>' for x, y in ((500, 640), (530, 655),
                                                                                        (860, 690), (760, 630)))
    return body + things + crumbs


def Attic():
    rng = random.Random(6)
    body = (f'<rect width="{W}" height="{H}" fill="#7B5A4A"/>'
            + "".join(f'<rect x="{x}" y="0" width="60" height="{H}" fill="#85624F"/>' for x in range(0, W, 120))
            + Inked('<path d="M0 0L420 0L0 300Z" fill="#5C4033"/><path d="M1280 0L860 0L1280 300Z" fill="#5C4033"/>')
            + Inked('<path d="M-10 250L500 -10" fill="none" stroke-width="30"/><path d="M1290 250L780 -10" fill="none" '
                   'stroke-width="30"/>', 0)
            + '<path d="M-10 250L500 -10M1290 250L780 -10" fill="none" stroke="#A0755A" stroke-width="22"/>'
            + _Moon(640, 170, 0, glow=False)
            + Glow(640, 170, 170, "#C9D6FF", 0.45)
            + Inked('<circle cx="640" cy="170" r="96" fill="#2E3168"/>')
            + _Stars(rng, 7, 100, 240, left=560, right=720)
            + Inked('<circle cx="668" cy="146" r="26" fill="#FFE98A"/>')
            + Inked('<circle cx="640" cy="170" r="96" fill="none" stroke-width="14"/>', 0)
            + '<circle cx="640" cy="170" r="96" fill="none" stroke="#A0755A" stroke-width="10"/>'
              '<path d="M544 170H736M640 74V266" stroke="#A0755A" stroke-width="8"/>'
            + _Planks(540, "#9C7253", "#80593F"))
    beam_light = ('<path d="M560 230L380 720H900L720 230Z" fill="#FFF6C8" opacity=".12"/>')
    boxes = Inked(
        '<rect x="40" y="420" width="170" height="140" rx="6" fill="#D9A066"/><path d="M40 464H210M125 420V464" '
        'fill="none"/><rect x="70" y="330" width="120" height="90" rx="6" fill="#C98F55"/>'
        '<path d="M70 360H190" fill="none"/>'
        '<rect x="1040" y="400" width="220" height="160" rx="10" fill="#8A5632"/>'
        '<rect x="1040" y="400" width="220" height="40" rx="10" fill="#A2683C"/>'
        '<rect x="1130" y="430" width="40" height="30" rx="4" fill="#FFC933"/>'
        '<path d="M1080 400V560M1220 400V560" fill="none" stroke="#6E4226" stroke-width="6"/>')
    web = ('<g fill="none" stroke="#E8E0F0" stroke-width="2.5" opacity=".7">'
           '<path d="M0 0L120 0M0 0L0 120M0 0L100 90M0 0L50 120M0 0L120 50"/>'
           '<path d="M40 0Q36 22 0 40M80 0Q70 50 0 80M110 0Q96 80 0 112"/></g>'
           '<g fill="none" stroke="#E8E0F0" stroke-width="2.5" opacity=".7" transform="translate(1280 0) scale(-1 1)">'
           '<path d="M0 0L100 0M0 0L0 100M0 0L80 80"/><path d="M40 0Q34 30 0 40M80 0Q70 60 0 80"/></g>')
    bunting = _Bunting(200, 280, 480, 250, 20, colours=("#C65B7C", "#D9A040", "#5A8DBF"))
    lamp = (Glow(300, 600, 90, "#FFE98A", 0.35) + Inked('<path d="M300 640V600" fill="none"/>'
                                                        '<path d="M276 600L286 570H314L324 600Z" fill="#FFE27A"/>'
                                                        '<rect x="280" y="636" width="40" height="12" rx="4" '
                                                        'fill="#8A5632"/>'))
    dim = f'<rect width="{W}" height="{H}" fill="#241B3A" opacity=".22"/>'
    return body + beam_light + boxes + web + bunting + dim + lamp


def NightSky():
    rng = random.Random(7)
    body = ('<linearGradient id="night" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#262960"/>'
            '<stop offset="1" stop-color="#4A4D8C"/></linearGradient>'
            f'<rect width="{W}" height="{H}" fill="url(#night)"/>'
            + _Stars(rng, 60, 20, 480)
            + _Moon(1060, 260, 64)
            + Cloud(200, 290, 0.9, "#6E6AB0") + Cloud(780, 340, 0.7, "#6E6AB0"))
    puffs = Inked('<path d="M-40 720Q-60 560 120 580Q180 500 300 560Q420 500 520 580Q640 520 740 590Q860 520 960 590'
                 'Q1080 540 1180 600Q1320 560 1320 720Z" fill="#8F8BD0"/>'
                 '<path d="M-40 720Q0 640 160 650Q260 610 380 660Q520 620 640 670Q780 630 900 670Q1060 630 1180 670'
                 'Q1300 650 1320 720Z" fill="#A9A5E0"/>')
    return body + puffs


def ToyShop():
    wall = "#FFE0C2"
    body = (f'<rect width="{W}" height="{H}" fill="{wall}"/>'
            + "".join(f'<rect x="{x}" y="0" width="40" height="560" fill="#FFE9D2"/>' for x in range(0, W, 80))
            + _Planks(560, "#C98F55"))
    shelves = []
    for x in (60, 900):
        shelves.append(Inked(f'<rect x="{x}" y="80" width="320" height="480" rx="8" fill="#B57A48"/>'
                            f'<rect x="{x + 16}" y="96" width="288" height="448" rx="4" fill="#8A5632"/>'
                            + "".join(f'<rect x="{x + 6}" y="{y}" width="308" height="16" rx="4" fill="#C98F55"/>'
                                      for y in (220, 360, 500))))
    goods = []
    colours = (PINK, BLUE, GOLD, GREEN, PURPLE, "#FF8A5C")
    for n, (x0, y) in enumerate(((80, 220), (80, 360), (80, 500), (920, 220), (920, 360), (920, 500))):
        for i in range(4):
            c = colours[(n + i) % len(colours)]
            x = x0 + 30 + i * 72
            if (n + i) % 3 == 0:
                goods.append(Inked(f'<circle cx="{x + 4}" cy="{y - 30}" r="28" fill="{c}"/>'
                                  f'<path d="M{x - 14} {y - 42}Q{x + 4} {y - 54} {x + 22} {y - 42}" fill="none" '
                                  'stroke="#FFFFFF" stroke-width="4"/>'))
            elif (n + i) % 3 == 1:
                goods.append(Inked(f'<rect x="{x - 24}" y="{y - 62}" width="56" height="62" rx="6" fill="{c}"/>'
                                  f'<path d="M{x + 4} {y - 62}V{y}M{x - 24} {y - 34}H{x + 32}" stroke="#FFFFFF" '
                                  'stroke-width="5"/>'))
            else:
                goods.append(Inked(f'<path d="M{x - 22} {y}L{x + 4} {y - 70}L{x + 30} {y}Z" fill="{c}"/>'
                                  f'<circle cx="{x + 4}" cy="{y - 72}" r="8" fill="{GOLD}"/>'))
    counter = Inked('<rect x="420" y="430" width="440" height="140" rx="10" fill="#C98F55"/>'
                   '<rect x="400" y="410" width="480" height="30" rx="10" fill="#E8B57A"/>'
                   '<rect x="460" y="460" width="360" height="80" rx="8" fill="#DDA76B"/>')
    sign = Inked('<rect x="480" y="180" width="320" height="90" rx="20" fill="#FF7BA6"/>'
                '<path d="M520 180L560 150M760 180L720 150" fill="none" stroke-width="4"/>') + Star(
        560, 225, 22) + Star(640, 225, 22, "#FFFFFF") + Star(720, 225, 22)
    bunting = _Bunting(400, 300, 880, 300, 20)
    return body + "".join(shelves) + "".join(goods) + counter + sign + bunting


def Fair():
    rng = random.Random(9)
    body = (f'<rect width="{W}" height="{H}" fill="#2E2D6B"/>'
            + _Stars(rng, 40, 20, 300)
            + Inked('<path d="M0 560H1280V720H0Z" fill="#5B4F8F"/>'))
    tents = []
    for x, w, h, a, b in ((120, 260, 300, "#8F7BEA", CREAM), (1000, 280, 320, "#FF7BA6", CREAM)):
        stripes = "".join(f'<path d="M{x + i * w / 6:g} 560L{x + w / 2:g} {560 - h:g}L{x + (i + 1) * w / 6:g} 560Z" '
                          f'fill="{a if i % 2 == 0 else b}"/>' for i in range(6))
        tents.append(Inked(f'<path d="M{x:g} 560L{x + w / 2:g} {560 - h:g}L{x + w:g} 560Z" fill="{b}"/>', 4)
                     + stripes + Inked(f'<path d="M{x:g} 560L{x + w / 2:g} {560 - h:g}L{x + w:g} 560Z" fill="none"/>'
                                      f'<path d="M{x + w / 2:g} {560 - h:g}V{540 - h:g}" fill="none"/>'
                                      f'<path d="M{x + w / 2:g} {540 - h:g}l26 8l-26 8Z" fill="{GOLD}"/>'
                                      f'<path d="M{x + w / 2 - 40:g} 560Q{x + w / 2:g} 470 {x + w / 2 + 40:g} 560Z" '
                                      f'fill="#3A2E5C"/>'))
    carousel = Inked(
        '<path d="M440 260L640 150L840 260Z" fill="#FF7BA6"/>'
        '<path d="M440 260Q490 290 540 260Q590 290 640 260Q690 290 740 260Q790 290 840 260" fill="#FFF4DC"/>'
        '<path d="M640 150V120" fill="none"/>' + '<circle cx="640" cy="112" r="12" fill="#FFC933"/>'
        '<rect x="470" y="268" width="12" height="250" fill="#FFC933"/><rect x="798" y="268" width="12" '
        'height="250" fill="#FFC933"/><rect x="634" y="268" width="12" height="250" fill="#FFC933"/>'
        '<ellipse cx="640" cy="530" rx="220" ry="36" fill="#8F7BEA"/>'
        '<ellipse cx="640" cy="520" rx="200" ry="26" fill="#B4A6F2"/>')
    charms = "".join(f'<path d="M{x} 262V{y}" stroke="{INK}" stroke-width="3"/>' + Star(x, y + 14, 14, c)
                     for x, y, c in ((520, 330, GOLD), (580, 300, "#FFFFFF"), (700, 300, "#FFFFFF"),
                                     (760, 330, GOLD)))
    lights = _Lights(0, 170, 640, 190, 24, 12) + _Lights(640, 190, 1280, 170, 24, 12)
    return body + "".join(tents) + carousel + charms + lights + Glow(640, 420, 300, "#FFE98A", 0.18)


def Picnic():
    body = (f'<rect width="{W}" height="{H}" fill="#BFE8FF"/>'
            + Glow(160, 240, 150, "#FFE98A", 0.5) + Inked('<circle cx="160" cy="240" r="46" fill="#FFD34D"/>')
            + Cloud(560, 260, 0.7) + Cloud(1000, 250, 0.9)
            + Inked('<path d="M0 330Q320 260 640 320T1280 300V720H0Z" fill="#8ED06A"/>')
            + Inked('<path d="M0 420Q320 380 640 410T1280 400V720H0Z" fill="#A5DB72"/>')
            + _Tree(90, 430, 1.3) + _Tree(1190, 420, 1.1) + _Tree(980, 330, 0.6))
    cloth = []
    cloth.append(Inked('<path d="M180 520L1100 520L1230 700L50 700Z" fill="#FFF4DC"/>'))
    for i in range(8):
        x1 = 180 + i * 115
        cloth.append(f'<path d="M{x1 + 20} 520L{x1 + 78} 520L{50 + i * 147.5 + 95} 700L{50 + i * 147.5 + 22} 700Z" '
                     f'fill="#FF9DB8" opacity=".75"/>')
    for y0, y1 in ((548, 572), (610, 636), (668, 694)):
        a0, a1 = (y0 - 520) * 0.72, (y1 - 520) * 0.72
        cloth.append(f'<path d="M{180 - a0:g} {y0}H{1100 + a0:g}L{1100 + a1:g} {y1}H{180 - a1:g}Z" '
                     f'fill="#FF9DB8" opacity=".5"/>')
    cloth.append(Inked('<path d="M180 520L1100 520L1230 700L50 700Z" fill="none"/>'))
    basket = Inked('<g transform="translate(1010 540)"><path d="M-70 -50Q0 -130 70 -50" fill="none" stroke-width="10"/>'
                  '<path d="M-80 -50H80L64 20H-64Z" fill="#C98F55"/>'
                  '<path d="M-76 -30H76M-70 -8H70" fill="none" stroke="#8A5632" stroke-width="4"/>'
                  '<path d="M-60 -50Q-40 -70 0 -64Q40 -72 64 -50" fill="#FF9DB8"/></g>')
    snacks = Inked('<g transform="translate(340 560)"><path d="M-44 0L0 -40L44 0Z" fill="#FFF4DC"/>'
                  '<path d="M-44 0L0 -40L44 0" fill="none"/><path d="M-36 -6L36 -6" stroke="#6CC24A" stroke-width="6"/>'
                  '</g><g transform="translate(810 600)"><ellipse cy="0" rx="70" ry="24" fill="#FFFFFF"/>'
                  '<path d="M-50 -6Q0 -60 50 -6Z" fill="#E5961B"/><path d="M-30 -20Q0 -40 30 -20" fill="none" '
                  'stroke="#FFE27A" stroke-width="5"/></g><g transform="translate(560 640)">'
                  '<path d="M-20 -44H20L16 0H-16Z" fill="#FF7BA6"/><ellipse cy="-44" rx="20" ry="6" fill="#FFE9A8"/></g>'
                  '<g transform="translate(610 644)"><path d="M-20 -44H20L16 0H-16Z" fill="#55B5F0"/>'
                  '<ellipse cy="-44" rx="20" ry="6" fill="#FFE9A8"/></g>')
    return body + "".join(cloth) + basket + snacks


def PillowFort():
    rng = random.Random(11)
    wall = "#4B4F8C"
    body = (f'<rect width="{W}" height="{H}" fill="{wall}"/>'
            + "".join(f'<rect x="{x}" y="0" width="40" height="560" fill="#555A98"/>' for x in range(0, W, 80))
            + _Window(900, 70, 240, 200, "#25285A", _Stars(rng, 10, 90, 250, left=900, right=1140)
                      + _Moon(1080, 130, 26) + "".join(
                          f'<circle cx="{rng.uniform(900, 1140):.0f}" cy="{rng.uniform(90, 260):.0f}" r="5" '
                          f'fill="#FFFFFF"/>' for _ in range(14)), curtain="#C8608C")
            + _Planks(560, "#8E6A57", "#735443"))
    fort = Inked(
        '<path d="M80 560Q90 360 360 300Q640 230 900 320Q1020 360 1030 560Z" fill="#8FB4E8"/>'
        '<path d="M360 300Q420 420 400 560M640 260Q660 400 640 560M900 320Q840 440 850 560" fill="none" '
        'stroke="#7097D2" stroke-width="5"/>'
        '<path d="M420 560Q420 420 540 410Q660 420 660 560Z" fill="#2B2E5E"/>')
    lights = _Lights(100, 470, 560, 300, 40, 10) + _Lights(560, 300, 1020, 470, 40, 10)
    pillows = []
    for x, y, c, t in ((60, 560, "#FFF4DC", -4), (200, 580, "#FF9DB8", 6), (800, 570, "#FFE9A8", -6),
                       (960, 580, "#FFF4DC", 4), (1120, 590, "#BFE8FF", -3)):
        pillows.append(f'<g transform="translate({x} {y}) rotate({t})">' + Inked(
            '<path d="M-70 -40Q0 -56 70 -40Q82 0 70 40Q0 56-70 40Q-82 0-70 -40Z" fill="' + c + '"/>'
            '<path d="M-50 -20Q0 -30 50 -20" fill="none" stroke="#FFFFFF" stroke-width="4" opacity=".8"/>') + '</g>')
    snow = "".join(Inked(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#FFFFFF"/>', 3) for x, y, r in
                   ((340, 660, 16), (380, 676, 12), (700, 660, 14), (1200, 680, 16), (1060, 670, 12)))
    flakes = "".join(f'<circle cx="{rng.uniform(0, W):.0f}" cy="{rng.uniform(0, 540):.0f}" r="{rng.choice((3, 4, 6))}" '
                     f'fill="#FFFFFF" opacity=".8"/>' for _ in range(40))
    return body + fort + lights + "".join(pillows) + snow + flakes


def Playroom():
    """The playroom of the home screen, by day."""
    wall = "#FFE9C2"
    body = (f'<rect width="{W}" height="{H}" fill="{wall}"/>'
            + "".join(f'<rect x="{x}" y="0" width="40" height="520" fill="#FFF1D6"/>' for x in range(0, W, 80))
            + f'<rect y="500" width="{W}" height="40" fill="{CREAM}"/><path d="M0 500H{W}" stroke="{INK}" '
              f'stroke-width="4"/>'
            + _Window(200, 90, 300, 250, "#9FD8FF", Cloud(300, 190, 0.5) +
                      '<path d="M200 300Q320 240 500 290V340H200Z" fill="#8ADB5E"/>')
            + _Planks(540, "#C98F55")
            + _Rug(640, 640, 420, 60, PURPLE))
    shelf = Inked('<rect x="860" y="150" width="300" height="18" rx="6" fill="#B57A48"/>'
                 '<rect x="860" y="300" width="300" height="18" rx="6" fill="#B57A48"/>') + Inked(
        '<rect x="880" y="90" width="50" height="60" rx="6" fill="#FF7BA6"/><rect x="940" y="70" width="40" '
        'height="80" rx="6" fill="#55B5F0"/><rect x="990" y="100" width="60" height="50" rx="6" fill="#FFC933"/>'
        '<circle cx="1100" cy="124" r="26" fill="#6CC24A"/>'
        '<rect x="900" y="240" width="90" height="60" rx="10" fill="#8F7BEA"/>'
        '<path d="M1030 300L1060 236L1090 300Z" fill="#FF8A5C"/>')
    return body + shelf + _Blocks(110, 630, 0.8) + _Blocks(1130, 640, 0.7)


PLACES = {1: Bedroom, 2: Meadow, 3: Beach, 4: Bath, 5: Kitchen, 6: Attic, 7: NightSky, 8: ToyShop, 9: Fair,
          10: Picnic, 11: PillowFort}
