"""What the toys throw: each projectile drawn around its centre, flying towards +x.

A projectile's clips "r" and "l" loop while it flies; `SPIN` says whether a kind turns over as it goes (a seed, a
star) or keeps its heading and wobbles (a fireball, a jet), in which case "l" mirrors it.
"""

from _castkit import INK, Circle, Ellipse, Filled, Ink


def _Seed():
    return Ink(Filled(Ellipse(0, 0, 9, 12), "#C98F55", offset=(-2, -3)) + '<path d="M0 -8Q3 0 0 8" fill="none" '
               'stroke="#8A5632" stroke-width="2"/>' + '<path d="M0 -12Q6 -20 12 -18Q8 -10 0 -12Z" fill="#6CC24A" '
               'stroke-width="2.5"/>', 3.5)


def _Star():
    return Ink('<path d="M0 -16L4.9 -6.7L15.2 -4.9L7.9 2.6L9.4 12.9L0 8.3L-9.4 12.9L-7.9 2.6L-15.2 -4.9L-4.9 -6.7Z" '
               'fill="#FFE27A"/><circle cx="-3" cy="-3" r="2" fill="#fff" stroke="none"/>', 3.5)


def _Fireball():
    return Ink('<path d="M16 0C16 10 6 14-2 12C-12 10-26 6-34 0C-26 -6-12 -10-2 -12C6 -14 16 -10 16 0Z" '
               'fill="#FF7A3D"/><path d="M10 0C10 5 5 7 0 6C-6 5-12 3-16 0C-12 -3-6 -5 0 -6C5 -7 10 -5 10 0Z" '
               'fill="#FFE27A" stroke="none"/>', 3.5)


def _Snowball():
    return Ink(Filled(Circle(0, 0, 13), "#F4FBFF", "#C9E4F5", offset=(-3, -3))
               + '<circle cx="-5" cy="-5" r="3" fill="#fff" stroke="none"/>', 3.5)


def _Bolt():
    return Ink('<path d="M6 -26L-10 2H0L-6 26L12 -4H2Z" fill="#FFE04A"/>', 3.5)


def _Pancake():
    return Ink(Filled(Ellipse(0, 2, 18, 8), "#E8B470", offset=(-2, -2))
               + Filled(Ellipse(0, -4, 18, 8), "#F5C98A", offset=(-2, -2))
               + '<path d="M-6 -8Q0 -4 6 -8L4 -2Q0 0-4 -2Z" fill="#FFE27A" stroke-width="2"/>', 3.5)


def _Flame():
    return Ink('<path d="M6 0C6 8-2 10-8 8C-14 6-20 2-24 0C-20 -2-14 -6-8 -8C-2 -10 6 -8 6 0Z" fill="#FF9F3A"/>'
               '<circle cx="0" cy="0" r="3" fill="#FFE27A" stroke="none"/>', 3)


def _Cake():
    return Ink(Filled("M-14 10V-4H14V10Z", "#F5C98A", offset=(-2, -2))
               + '<path d="M-16 -4Q-12 -12 0 -12Q12 -12 16 -4Q10 2 6 -2Q0 4-6 -2Q-10 2-16 -4Z" fill="#FFF8EE"/>'
               + '<circle cx="0" cy="-14" r="4" fill="#FF5D73" stroke-width="2.5"/>', 3.5)


def _Ray():
    return Ink('<path d="M12 0L-4 -6L-28 0L-4 6Z" fill="#FFE27A"/><circle cx="6" cy="0" r="4" fill="#fff" '
               'stroke-width="2.5"/>', 3)


def _Droplet():
    return Ink('<path d="M14 0C14 8 6 12-2 10L-30 0L-2 -10C6 -12 14 -8 14 0Z" fill="#A8E6CF"/>'
               '<circle cx="4" cy="-3" r="3" fill="#fff" stroke="none"/>'
               '<circle cx="-18" cy="8" r="3" fill="#fff" stroke-width="2"/>', 3)


def _Zap():
    return Ink('<path d="M-20 -4L-6 -12L-2 -2L12 -10L20 4L6 12L2 2L-12 10Z" fill="#7FE0FF"/>', 3)


def _WaterBalloon():
    return Ink(Filled("M0 -16C12 -16 16 -4 14 4C12 12 6 14 0 14C-6 14-12 12-14 4C-16 -4-12 -16 0 -16Z", "#55B5F0",
                      offset=(-2, -3), gloss=(-5, -7, 3, 5, 20))
               + '<path d="M-3 14L0 18L3 14Z" fill="#55B5F0" stroke-width="2.5"/>', 3.5)


def _Streak():
    return Ink('<path d="M14 0L2 -7H-34Q-38 0-34 7H2Z" fill="#FF7BA6"/>'
               '<path d="M-30 -2H0" stroke="#FFC9D6" stroke-width="3"/>', 3)


def _Marble():
    return Ink(Filled(Circle(0, 0, 11), "#7CCBEB", "#4FA6D6", offset=(-2, -3),
                      inner='<path d="M-8 4C-2 -6 4 6 9 -4" fill="none" stroke="#FFC933" stroke-width="4"/>'), 3.5)


def _Note():
    return Ink('<path d="M4 8V-16L16 -12V-6L4 -10" fill="#4A2C2A"/><ellipse cx="-2" cy="8" rx="7" ry="5" '
               'fill="#FF5D73"/>', 3)


def _Bubble():
    return Ink('<circle r="14" fill="#BFE8FF" fill-opacity=".55"/><path d="M-8 -4Q-6 -10 0 -10" fill="none" '
               'stroke="#fff" stroke-width="3"/>', 3)


def _Button():
    return Ink(Filled(Circle(0, 0, 12), "#FF7BA6", offset=(-2, -3))
               + ''.join(f'<circle cx="{x}" cy="{y}" r="2" fill="{INK}" stroke="none"/>'
                         for x, y in ((-3, -3), (3, -3), (-3, 3), (3, 3))), 3.5)


def _Moonbeam():
    return Ink('<path d="M-6 -30H6L12 24H-12Z" fill="#FFF4B8" fill-opacity=".85"/>'
               '<path d="M0 14L3 20L10 21L5 26L6 33L0 30L-6 33L-5 26L-10 21L-3 20Z" fill="#FFE27A" '
               'stroke-width="2.5"/>', 3)


KINDS = {"seed": (_Seed, True), "star": (_Star, True), "fireball": (_Fireball, False), "snowball": (_Snowball, True),
         "bolt": (_Bolt, False), "pancake": (_Pancake, True), "flame": (_Flame, False), "cake": (_Cake, True),
         "ray": (_Ray, False), "droplet": (_Droplet, False), "zap": (_Zap, False),
         "waterballoon": (_WaterBalloon, True), "streak": (_Streak, False), "marble": (_Marble, True),
         "note": (_Note, True), "bubble": (_Bubble, False), "button": (_Button, True), "moonbeam": (_Moonbeam, False)}


def Shot(kind):
    """(elements, whether it spins)."""
    draw, spin = KINDS[kind]
    return draw(), spin
