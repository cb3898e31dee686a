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
    if d.get("comet"):
        top = ('<path d="M-40 -40L-88 -60L-70 -36L-96 -24L-60 -20Z" fill="#FFE27A" opacity=".95"/>'
               '<path d="M-50 -36L-76 -44L-64 -32Z" fill="#FFF8EE" stroke="none"/>')
    elif d.get("whisk"):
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
            + ('<path d="M0 -76V-94" fill="none" stroke-width="4"/>'
               '<path d="M0 -110C9 -101 8 -94 0 -94C-8 -94-8 -102 0 -110Z" fill="#FF9F3A" stroke-width="3"/>'
               if d.get("wick") else
               '<path d="M-6 -76Q-12 -96-22 -100M6 -76Q12 -96 22 -100" fill="none" stroke-width="3"/>'))
    shape = Circle(0, -46, 30) if d.get("round") else Ellipse(0, -46, 22, 32)
    body = Filled(shape, c, inner=f'<path d="M-34 -34H34M-34 -22H34" stroke="{dark}" stroke-width="4"/>')
    if d.get("mothball"):
        body += Filled(Circle(26, -24, 12), "#FFF8EE", "#E1E6F2", offset=(-2, -3))
    if d.get("trunk"):
        lift = 26
        back = f'<g transform="translate(0 {-lift})">{back}</g>'
        body = (Filled("M-46 -4V-34Q-46 -40-40 -40H40Q46 -40 46 -34V-4Z", "#8C7A9E", offset=(-3, -4),
                       inner='<path d="M-48 -26H48" stroke="#5C4F6E" stroke-width="4"/>')
                + '<rect x="-6" y="-30" width="12" height="10" rx="2" fill="#FFC933" stroke-width="3"/>'
                + f'<g transform="translate(0 {-lift})">{body}</g>')
        return back, body, (2, -54 - lift), 0.8, 0
    return back, body, (2, -54), 0.8, 0


def _Sock(c, dark, d):
    stripe = d.get("stripe", "#E8F4FF")
    # The toe leads, as a foot's would: it points the way the sock walks.
    body = Filled("M20 -100H-20V-44Q-20 -8 14 -8H34Q52 -8 50 -26Q48 -40 20 -44Z", c,
                  inner=f'<path d="M-40 -84H40M-40 -68H40" stroke="{stripe}" stroke-width="7"/>'
                        f'<path d="M60 -20Q40 -30 30 -4" fill="{dark}"/>'
                        f'<ellipse cx="32" cy="-22" rx="5" ry="4" fill="{INK}"/>')
    back = f'<path d="M-22 -100H22V-92H-22Z" fill="{stripe}"/>'
    return back, body, (-2, -62), 0.9, 0


def _Crab(c, dark, d):
    legs = '<path d="M-30 -12l-10 10M-16 -10l-4 10M16 -10l4 10M30 -12l10 10" fill="none" stroke-width="5"/>'
    shell = d.get("shell", "#C9D8E2")
    if d.get("bucket"):
        pail = ('<path d="M-38 -40Q-8 -96 22 -44" fill="none" stroke-width="4"/>'
                + Filled("M-44 -34L-34 -76H16L26 -34Z", shell, offset=(-3, -4),
                         inner=f'<path d="M-50 -66H30" stroke="{Light(shell)}" stroke-width="6"/>'))
        body = Filled(Ellipse(0, -28, 40, 20), c) + pail
    else:
        body = (Filled(Ellipse(0, -28, 40, 20), c)
                + Filled("M-44 -34C-48 -82 16 -94 30 -50Q6 -38-44 -34Z", shell,
                         inner=f'<path d="M-34 -44Q-14 -70 14 -62M-24 -38Q-4 -56 22 -48" fill="none" '
                               f'stroke="{Shade(shell)}" stroke-width="4"/>'))
    claws = "".join(f'<path d="M30 {y + 6}L{x - 8} {y}" fill="none" stroke-width="6"/>'
                    + Filled(f"M{x + 9.5:g} {y - 5.5:g}A11 11 0 1 0 {x + 9.5:g} {y + 5.5:g}L{x + 1:g} {y:g}Z", c,
                             offset=(-2, -2))
                    for x, y in ((54, -46), (60, -22)))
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
            + (Filled(Circle(-8, -46, 30), shell,
                      inner=f'<circle cx="-8" cy="-46" r="20" fill="none" stroke="{Shade(shell)}" stroke-width="5"/>')
               + '<path d="M-8 -76V-90" stroke-width="4"/>'
               + f'<circle cx="-8" cy="-96" r="7" fill="none" stroke="{INK}" stroke-width="7"/>'
                 f'<circle cx="-8" cy="-96" r="7" fill="none" stroke="#C9D8E2" stroke-width="3"/>'
               if d.get("plug") else
               Filled(Circle(-8, -46, 30), shell,
                      inner=f'<path d="M-8 -46m-22 0a22 22 0 1 1 22 22a14 14 0 1 1 -14 -14a6 6 0 1 1 6 6" '
                            f'fill="none" stroke="{Shade(Shade(shell))}" stroke-width="4"/>'))
            + '<path d="M44 -54L40 -72M52 -54L58 -72" fill="none" stroke-width="3.5"/>')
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
    back = legs
    if d.get("webcape"):
        web = "M-46 -74L0 -40L46 -74Q52 -30 40 -4L0 -24L-40 -4Q-52 -30-46 -74Z"
        back = (f'<path d="{web}" fill="#E8ECF5" fill-opacity=".85"/>'
                f'<path d="M0 -40L-30 -10M0 -40L30 -10M0 -40L-40 -50M0 -40L40 -50" fill="none" stroke-width="1.5"/>'
                + legs)
    body = Filled(Circle(0, -40, 28), c, inner="".join(f'<circle cx="{x}" cy="{y}" r="3" fill="{dark}"/>'
                                                      for x, y in ((-8, -52), (8, -52))))
    if d.get("teacup"):
        # It sits in the cup: the cup hides its lower half and its legs hang over the rim.
        back = ""
        rim_legs = "".join(f'<path d="M{s * 16} -40Q{s * 36} -{58 - i * 8} {s * (40 + i * 3)} -{28 - i * 6}" '
                           f'fill="none" stroke-width="5"/>' for s in (-1, 1) for i in range(3))
        cup = (Filled("M-38 -38H38Q36 -6 0 -6Q-36 -6-38 -38Z", "#FFF8EE", "#E8DCCB", offset=(-3, -4),
                      inner='<path d="M-40 -26H40" stroke="#8FB8E0" stroke-width="4"/>')
               + '<path d="M38 -30Q54 -28 46 -14Q40 -10 34 -14" fill="none" stroke-width="5"/>'
               + '<ellipse cx="0" cy="-38" rx="38" ry="6" fill="#B5794A" stroke-width="3"/>')
        body = rim_legs + Filled(Circle(0, -48, 26), c) + cup
        return back, body, (2, -52), 0.8, 0
    return back, body, (2, -40), 0.8, 0


def _Soldier(c, dark, d):
    key = ('<path d="M-24 -56H-40" fill="none" stroke-width="6"/>'
           + Filled("M-40 -56Q-50 -74-58 -66Q-62 -56-58 -46Q-50 -38-40 -56Z", "#C9D8E2", offset=(-2, -2)))
    body = (Filled("M-24 -10V-76Q-24 -84-16 -84H16Q24 -84 24 -76V-10Z", c, offset=(-4, -5),
                   inner=f'<path d="M-30 -40H30" stroke="{dark}" stroke-width="6"/>'
                         '<circle cx="-14" cy="-24" r="5" fill="#B07A5A"/><circle cx="12" cy="-62" r="4" '
                         'fill="#B07A5A"/><circle cx="0" cy="-30" r="3" fill="#FFC933"/>'
                         '<circle cx="0" cy="-20" r="3" fill="#FFC933"/>')
            + '<path d="M24 -60Q40 -50 36 -26" fill="none" stroke-width="9"/>'
            + f'<path d="M24 -60Q40 -50 36 -26" fill="none" stroke="{c}" stroke-width="4"/>')
    return key, body, (4, -62), 0.75, 12


def _Puff(c, dark, d):
    specks = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{col}"/>'
                     for x, y, r, col in ((-18, -58, 2.5, "#FFF8EE"), (16, -22, 2, "#FFE27A"), (-22, -26, 2, "#FFF8EE"),
                                          (22, -60, 2.5, "#FFE27A"), (0, -72, 2, "#FFF8EE")))
    body = Filled(Scallop(0, -44, 33, 11, 10), c, inner=specks)
    return "", body, (3, -48), 1.0, 14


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
            + Filled("M26 -50L56 -74L64 -66L30 -24Z", c, offset=(-2, -2))
            + '<path d="M-34 -62Q-10 -104 20 -62" fill="none" stroke-width="9"/>'
              f'<path d="M-34 -62Q-10 -104 20 -62" fill="none" stroke="{Light(c)}" stroke-width="4"/>')
    legs = '<path d="M-26 -16l-8 12M0 -14v12M26 -16l8 12" fill="none" stroke-width="6"/>'
    steam = "".join(Filled(Circle(x, y, r), "#F4F7FC", "#D8E2EE", offset=(-1, -2)) for x, y, r in ((66, -84, 7),
                                                                                                  (74, -100, 9)))
    return legs + steam, body, (-6, -40), 0.85, 0


def _Shade(c, dark, d):
    outline = "M-40 -8C-46 -60-24 -110 0 -110C24 -110 46 -60 40 -8Q0 0-40 -8Z"
    body = Filled(outline, c,
                  inner=f'<path d="M-40 -30Q0 -20 40 -30" fill="none" stroke="{dark}" stroke-width="5"/>')
    arms = (f'<path d="M-36 -50Q-58 -40-60 -20M36 -50Q58 -40 60 -20" fill="none" stroke-width="11"/>'
            f'<path d="M-36 -50Q-58 -40-60 -20M36 -50Q58 -40 60 -20" fill="none" stroke="{c}" stroke-width="5"/>')
    # A pale glow and wisps round it, so an ink shadow still stands out on the dark mat of the night sky.
    glow = d.get("glow", "#B8B2F0")
    aura = (f'<path d="{outline}" transform="translate(0 -58) scale(1.2) translate(0 58)" fill="{glow}" '
            f'opacity=".45" stroke="none"/>'
            + "".join(f'<path d="{w}" fill="none" stroke="{glow}" stroke-width="4" opacity=".8"/>'
                      for w in ("M-48 -10Q-66 -20-60 -38", "M48 -10Q66 -20 60 -38", "M-18 -118Q-12 -132-22 -138",
                                "M20 -116Q30 -128 22 -136")))
    return aura + arms, body, (4, -74), 1.1, 18


def _SockPile(c, dark, d):
    socks = ""
    for x, y, r, col in ((-24, -16, -8, c), (22, -18, 10, Light(c)), (-2, -42, -4, "#7FA8D9"), (2, -66, 6, c)):
        socks += (f'<g transform="translate({x} {y}) rotate({r})">'
                  + Filled("M-30 -12H18Q34 -12 34 4Q34 14 22 14H-30Z", col,
                           inner='<path d="M-14 -20V20M-4 -20V20" stroke="#E8F4FF" stroke-width="4"/>',
                           offset=(-2, -3))
                  + '</g>')
    medals = "".join(f'<path d="M{x - 4} -52L{x} -44L{x + 4} -52Z" fill="#FF5D73" stroke-width="2.5"/>'
                     f'<circle cx="{x}" cy="-40" r="5" fill="#FFC933" stroke-width="2.5"/>' for x in (-14, -2))
    pouch = (Filled("M30 -10Q18 -12 22 -30L30 -36L38 -30Q42 -12 30 -10Z", "#B5794A", offset=(-2, -2))
             + '<path d="M26 -36H34" stroke-width="4"/>'
             + '<circle cx="30" cy="-22" r="4" fill="#FFC933" stroke-width="2"/>')
    return "", socks + medals + pouch, (6, -66), 0.9, 0


KINDS = {"dust": _Dust, "beetle": _Beetle, "moth": _Moth, "sock": _Sock, "crab": _Crab, "blob": _Blob,
         "suds": _Suds, "snail": _Snail, "mouse": _Mouse, "spider": _Spider,
         "clam": _Clam, "duck": _Duck, "kettle": _Kettle, "shade": _Shade, "sockpile": _SockPile,
         "soldier": _Soldier, "puff": _Puff}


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
