"""The things from under the bed: the enemies' kinds, drawn as parts for a rig like the toys'.

Enemies are cool in colour with yellow eyes. Every enemy faces right at rest (its eyes and snout on the +x side);
the walking clips turn it. A boss is a kind drawn larger with a mark on top (a crown or a hat), so it reads as a
boss from across the field.
"""

from _castkit import (INK, Circle, Ellipse, EnemyEyes, Filled, Foot, Hat, Ink, Light, Scallop, Shade, Shadow)
from _castrig import Bounds, Part


def _Dust(c, dark, d):
    back = (f'<path d="M-20 -68Q-36 -110-16 -108Q-4 -96-6 -70M20 -68Q40 -104 22 -108Q6 -98 6 -70" '
            f'fill="{Light(c)}"/>')
    body = Filled(Scallop(0, -44, 33, 11, 10), c)
    if d.get("mop"):
        body += "".join(f'<path d="M{x} -70Q{x + 4} -96 {x + 10} -104" fill="none" stroke-width="7"/>'
                        f'<path d="M{x} -70Q{x + 4} -96 {x + 10} -104" fill="none" stroke="{Light(c)}" '
                        f'stroke-width="3"/>' for x in (-20, -8, 4, 16))
    mouth = '<path d="M-3 -26l4 4l3 -4l3 4l4 -4" fill="none" stroke-width="2.5"/>'
    return back, body + mouth, (3, -50), 1.0, 14


def _Beetle(c, dark, d):
    legs = '<path d="M-26 -16l-8 12M0 -14v12M26 -16l8 12" fill="none" stroke-width="6"/>'
    if d.get("whisk"):
        top = ('<path d="M-10 -64V-76" stroke-width="6"/>'
               '<path d="M-10 -76C-26 -90-24 -116-10 -118C4 -116 6 -90-10 -76ZM-10 -76C-16 -92-16 -110-10 -118" '
               'fill="none" stroke-width="3"/>')
    else:
        top = ('<path d="M-10 -66V-82" stroke-width="7"/>'
               f'<path d="M-10 -86c-26 -22-26 18 0 0c26 -22 26 18 0 0Z" fill="{d.get("key", "#FFC933")}"/>')
    spots = f'<circle cx="-22" cy="-42" r="6" fill="{dark}"/><circle cx="2" cy="-52" r="5" fill="{dark}"/>'
    if d.get("rust"):
        spots += (f'<circle cx="-30" cy="-30" r="7" fill="#B07A5A"/><circle cx="14" cy="-34" r="5" fill="#B07A5A"/>'
                  f'<path d="M-44 -30H34" stroke="{dark}" stroke-width="3" stroke-dasharray="2 6"/>')
    body = Filled("M-46 -18C-52 -84 36 -84 32 -18Z", c, inner=spots) + Filled(Circle(34, -32, 21), "#5C5873")
    return legs + top, body, (36, -34), 0.7, 0


def _Moth(c, dark, d):
    wing = d.get("wing", Light(c))
    back = (Filled("M-4 -50C-40 -100-70 -70-56 -40C-46 -24-20 -30-4 -40Z", wing,
                   inner=f'<circle cx="-40" cy="-62" r="8" fill="{dark}"/>')
            + Filled("M4 -50C40 -100 70 -70 56 -40C46 -24 20 -30 4 -40Z", wing,
                     inner=f'<circle cx="40" cy="-62" r="8" fill="{dark}"/>')
            + '<path d="M-6 -76Q-12 -96-22 -100M6 -76Q12 -96 22 -100" fill="none" stroke-width="3"/>')
    shape = Circle(0, -46, 30) if d.get("round") else Ellipse(0, -46, 22, 32)
    body = Filled(shape, c, inner=f'<path d="M-34 -34H34M-34 -22H34" stroke="{dark}" stroke-width="4"/>')
    return back, body, (2, -54), 0.8, 0


def _Sock(c, dark, d):
    stripe = d.get("stripe", "#E8F4FF")
    body = Filled("M-20 -100H20V-44Q20 -8-14 -8H-34Q-52 -8-50 -26Q-48 -40-20 -44Z", c,
                  inner=f'<path d="M-40 -84H40M-40 -68H40" stroke="{stripe}" stroke-width="7"/>'
                        f'<path d="M-60 -20Q-40 -30-30 -4" fill="{dark}"/>')
    back = f'<path d="M-22 -100H22V-92H-22Z" fill="{stripe}"/>'
    return back, body, (2, -62), 0.9, 0


def _Crab(c, dark, d):
    legs = '<path d="M-30 -12l-10 10M-16 -10l-4 10M16 -10l4 10M30 -12l10 10" fill="none" stroke-width="5"/>'
    shell = d.get("shell", "#C9D8E2")
    body = (Filled(Ellipse(0, -28, 40, 20), c)
            + Filled("M-44 -34C-48 -82 16 -94 30 -50Q6 -38-44 -34Z", shell,
                     inner=f'<path d="M-34 -44Q-14 -70 14 -62M-24 -38Q-4 -56 22 -48" fill="none" '
                           f'stroke="{Shade(shell)}" stroke-width="4"/>'))
    claws = ''.join(f'<path d="M34 {y + 8}L{x - 10} {y + 4}" fill="none" stroke-width="6"/>'
                    + Filled(f"M{x} {y}m-10 0a10 10 0 1 1 20 0l-8 0l6 -6a6 6 0 0 0 -12 0Z", c, offset=(-2, -2))
                    for x, y in ((56, -44), (62, -20)))
    return legs, body + claws, (22, -26), 0.65, 0


def _Blob(c, dark, d):
    bubbles = f'<circle cx="18" cy="-28" r="6" fill="{Light(c)}"/><circle cx="-20" cy="-22" r="4" fill="{Light(c)}"/>'
    body = Filled("M-42 -10C-46 -40-24 -70 0 -70C24 -70 46 -40 42 -10Q0 -4-42 -10Z", c, inner=bubbles,
                  gloss=(-18, -56, 9, 5, -30))
    back = ""
    if d.get("tendrils"):
        back = "".join(f'<path d="M{x} -10Q{x - 6} 0 {x + 2} 6" fill="none" stroke-width="5"/>'
                       for x in (-30, -14, 2, 18, 32))
    return back, body, (4, -42), 1.0, 0


def _Suds(c, dark, d):
    back = "".join(Filled(Circle(x, y, r), Light(c), offset=(-2, -2), gloss=(x - r / 3, y - r / 3, r / 4, r / 6, -30))
                   for x, y, r in ((-30, -76, 12), (26, -84, 9), (40, -60, 7)))
    body = Filled(Scallop(0, -40, 34, 9, 14), c, gloss=(-14, -58, 9, 5, -30))
    return back, body, (4, -42), 0.95, 0


def _Snail(c, dark, d):
    shell = d.get("shell", "#5C7FA3")
    back = ""
    body = (Filled("M-50 -10Q-56 -24-36 -24H26Q30 -40 38 -54Q52 -62 58 -46Q60 -28 48 -12Q44 -6 34 -6H-44Z", c,
                   offset=(-3, -4))
            + Filled(Circle(-8, -46, 30), shell,
                     inner=f'<path d="M-8 -46m-22 0a22 22 0 1 1 22 22a14 14 0 1 1 -14 -14a6 6 0 1 1 6 6" fill="none" '
                           f'stroke="{Shade(Shade(shell))}" stroke-width="4"/>')
            + f'<path d="M44 -54L40 -72M52 -54L58 -72" fill="none" stroke-width="3.5"/>')
    return back, body, (46, -36), 0.55, 0


def _Mouse(c, dark, d):
    back = (f'<circle cx="10" cy="-58" r="12" fill="{Light(c)}"/>'
            '<path d="M-44 -18Q-66 -20-62 -40" fill="none" stroke-width="4"/>')
    body = Filled("M-44 -12C-48 -50-8 -62 24 -46C40 -38 50 -26 46 -12Z", c,
                  inner=f'<path d="M-30 -20H40" stroke="{dark}" stroke-width="4"/>')
    crumbs = f'<circle cx="48" cy="-20" r="5" fill="{INK}"/>'
    if d.get("crumb"):
        crumbs += Filled("M-20 -58L-6 -74L8 -60Z", "#E8CFA0", offset=(-2, -2))
    return back, body + crumbs, (26, -36), 0.6, 20


def _Spider(c, dark, d):
    legs = "".join(f'<path d="M{s * 14} -30Q{s * 40} -{52 - i * 12} {s * (46 + i * 4)} -{4 + i * 2}" fill="none" '
                   f'stroke-width="5"/>' for s in (-1, 1) for i in range(3))
    body = Filled(Circle(0, -40, 28), c, inner="".join(f'<circle cx="{x}" cy="{y}" r="3" fill="{dark}"/>'
                                                      for x, y in ((-8, -52), (8, -52))))
    if d.get("teacup"):
        body += (Filled("M-20 -88H20Q18 -62 0 -62Q-18 -62-20 -88Z", "#FFF8EE", offset=(-2, -3))
                 + '<path d="M20 -82Q30 -80 24 -70" fill="none" stroke-width="3"/>'
                 + '<ellipse cx="0" cy="-88" rx="20" ry="4" fill="#B5794A" stroke-width="3"/>')
    return legs, body, (2, -40), 0.8, 0


def _Ghost(c, dark, d):
    body = Filled("M-34 -16V-56C-34 -100 34 -100 34 -56V-16L22 -26L11 -14L0 -26L-11 -14L-22 -26Z", c)
    web = ""
    if d.get("web"):
        web = (f'<path d="M-30 -90L0 -60L30 -92M0 -60V-100M-34 -60H34" fill="none" opacity=".8" '
               f'stroke="{Light(c)}" stroke-width="2"/>')
    return "", body + web, (4, -62), 1.0, 0


def _Crawler(c, dark, d):
    tail = (f'<path d="M-54 -30L-84 -40L-70 -24L-92 -16L-64 -14" fill="#FFE27A" opacity=".9"/>')
    segs = "".join(Filled(Circle(x, -22, 16), c if i % 2 == 0 else Light(c), offset=(-2, -3))
                   for i, x in enumerate((-44, -24)))
    body = segs + Filled(Circle(0, -34, 26), c, offset=(-3, -4)) + \
        '<path d="M-4 -58L-10 -74M8 -58L14 -74" fill="none" stroke-width="3.5"/>' + \
        '<circle cx="-10" cy="-76" r="4" fill="#FFE27A"/><circle cx="14" cy="-76" r="4" fill="#FFE27A"/>'
    return tail, body, (6, -34), 0.75, 0


def _Clam(c, dark, d):
    lower = "M-50 -20Q-50 -6 0 -6Q50 -6 50 -20Q30 -30 0 -30Q-30 -30-50 -20Z"
    upper = "M-50 -26C-54 -80 54 -80 50 -26Q0 -16-50 -26Z"
    ridges = f'<path d="M0 -72V-22M-24 -66L-14 -24M24 -66L14 -24M-42 -50L-30 -24M42 -50L30 -24" fill="none" ' \
             f'stroke="{dark}" stroke-width="3"/>'
    pearl = Filled(Circle(0, -24, 7), "#FFF8EE", offset=(-1, -2))
    return "", Filled(lower, Shade(c)) + pearl + Filled(upper, c, inner=ridges), (0, -48), 0.9, 0


def _Duck(c, dark, d):
    body = (Filled("M-44 -40L-62 -62L-36 -54Z", c, offset=(-2, -2))
            + Filled(Ellipse(-2, -34, 48, 26), c)
            + Filled(Circle(16, -76, 26), c, offset=(-5, -6))
            + Filled("M36 -80Q58 -86 62 -74Q58 -64 36 -68Z", "#5C5873", offset=(-1, -2)))
    return "", body, (16, -78), 0.75, 16


def _Kettle(c, dark, d):
    body = (Filled("M-46 -18C-52 -84 36 -84 32 -18Z", c,
                   inner=f'<path d="M-50 -40H40" stroke="{dark}" stroke-width="5"/>')
            + Filled("M30 -42Q50 -48 56 -70L62 -66Q58 -34 32 -26Z", c, offset=(-2, -2))
            + '<path d="M-34 -62Q-10 -104 20 -62" fill="none" stroke-width="9"/>'
              f'<path d="M-34 -62Q-10 -104 20 -62" fill="none" stroke="{Light(c)}" stroke-width="4"/>')
    legs = '<path d="M-26 -16l-8 12M0 -14v12M26 -16l8 12" fill="none" stroke-width="6"/>'
    return legs, body, (-6, -40), 0.85, 0


def _Shade(c, dark, d):
    body = Filled("M-40 -8C-46 -60-24 -110 0 -110C24 -110 46 -60 40 -8Q0 0-40 -8Z", c,
                  inner=f'<path d="M-40 -30Q0 -20 40 -30" fill="none" stroke="{dark}" stroke-width="5"/>')
    arms = (f'<path d="M-36 -50Q-58 -40-60 -20M36 -50Q58 -40 60 -20" fill="none" stroke-width="11"/>'
            f'<path d="M-36 -50Q-58 -40-60 -20M36 -50Q58 -40 60 -20" fill="none" stroke="{c}" stroke-width="5"/>')
    return arms, body, (4, -74), 1.1, 18


def _SockPile(c, dark, d):
    socks = ""
    for x, y, r, col in ((-24, -16, -8, c), (22, -18, 10, Light(c)), (-2, -42, -4, "#7FA8D9"), (2, -66, 6, c)):
        socks += (f'<g transform="translate({x} {y}) rotate({r})">'
                  + Filled("M-30 -12H18Q34 -12 34 4Q34 14 22 14H-30Z", col,
                           inner=f'<path d="M-14 -20V20M-4 -20V20" stroke="#E8F4FF" stroke-width="4"/>',
                           offset=(-2, -3))
                  + '</g>')
    return "", socks, (6, -66), 0.9, 0


KINDS = {"dust": _Dust, "beetle": _Beetle, "moth": _Moth, "sock": _Sock, "crab": _Crab, "blob": _Blob,
         "suds": _Suds, "snail": _Snail, "mouse": _Mouse, "spider": _Spider, "ghost": _Ghost, "crawler": _Crawler,
         "clam": _Clam, "duck": _Duck, "kettle": _Kettle, "shade": _Shade, "sockpile": _SockPile}


def Creature(desc):
    """The parts of an enemy, in drawing order."""
    c = desc.get("colour", "#9A96B4")
    dark = desc.get("dark", Shade(Shade(c)))
    size = desc.get("size", 1.0)
    back, body, (ex, ey), eye_size, spread = KINDS[desc["kind"]](c, dark, desc)
    parts = [Part("shadow", Shadow(desc.get("shadow", 40)), parent="root")]
    if spread:
        for side, name in ((-1, "foot_l"), (1, "foot_r")):
            parts.append(Part(name, Foot(side * spread, -6, desc.get("foot", dark)), (side * spread, -6),
                              parent="root"))
    parts.append(Part("torso", "", (0, 0), parent="root", sprite=False))
    if back:
        parts.append(Part("back", Ink(back), (0, 0)))
    eyes = f'<g transform="translate({ex} {ey})">{EnemyEyes(12 * eye_size + 1, eye_size)}</g>'
    parts.append(Part("body", Ink(body + eyes), (0, 0)))
    mark = desc.get("mark")
    if mark:
        top = Bounds(Ink(body))[1] + desc.get("markDrop", 8)
        mx = desc.get("markX", 0)
        svg, _ = Hat(mark, desc.get("markWidth", 56), desc.get("markColour", "#FFC933"),
                     desc.get("markAccent", "#FF5D73"), desc.get("markTilt", 0))
        parts.append(Part("mark", f'<g transform="translate({mx} {top})">{svg}</g>', (mx, top)))
    if size != 1.0:
        for part in parts:
            if part.svg:
                part.svg = f'<g transform="scale({size:g})">{part.svg}</g>'
            part.joint = (part.joint[0] * size, part.joint[1] * size)
    return parts
