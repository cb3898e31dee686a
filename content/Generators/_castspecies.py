"""The toys' kinds: each kind's body, where its feet, hands, face and hat go, and what sits on top of it.

A kind is a record read by `_castrig.Figure`:
- `body(look)`: the body sprite's elements; `look` holds the colours (body, shade, hand, foot, and any extra).
- `feet`: half the distance between the feet (0: none); `hands`: the two hand centres (where a tool is held), or ()
  for none; `handShapes`: drawing functions for hands that are not round mittens, with `shoulders`, the points they
  turn about; `handsFront`: hands drawn over the body.
- `face`: the point between the eyes; `spacing`: half the eye distance; `mouth`: the default mouth.
- `hat`: (x, y, width) of the head a hat sits on; `neck`: where a cape or wings hang.
- `tops`: pieces that move on their own, as (name, draw, joint, in front of the body, rises with a hat).
"""

from _castkit import INK, Circle, Ellipse, Filled, Ink, Mix, Scallop, Shade


# The four leads, as the cast sheet draws them ----------------------------------------------------------------------

def _PomBody(look):
    return Ink(Filled(Scallop(0, -58, 46, 12, 13), look["body"], look.get("shade")))


def _WimbBody(look):
    d = "M0 -106C34 -106 52 -84 50 -58C48 -30 20 -10 0 -8C-20 -10-48 -30-50 -58C-52 -84-34 -106 0 -106Z"
    band = (f'<path d="M-60 -112H60V-78Q44 -70 30 -80Q14 -70 0 -80Q-16 -70-30 -80Q-46 -70-60 -78Z" '
            f'fill="{look.get("band", "#C65BB8")}"/>')
    return Ink(Filled(d, look["body"], look.get("shade"), inner=band, gloss=(-20, -94, 10, 4, -18)))


def _ChedBody(look):
    d = "M-9 -104Q2 -118 13 -104Q44 -66 55 -28Q58 -12 40 -12H-38Q-56 -12-53 -28Q-40 -66-9 -104Z"
    holes = ('<g fill="#E5961B"><circle cx="10" cy="-86" r="7"/><circle cx="-42" cy="-22" r="9"/>'
             '<circle cx="36" cy="-20" r="6"/><circle cx="-14" cy="-78" r="4"/></g>')
    return Ink(Filled(d, look["body"], look.get("shade"), inner=holes))


def _BramBody(look):
    body = "M-44 -82H44C50 -42 30 -12 0 -8C-30 -12-50 -42-44 -82Z"
    cap = "M-52 -80C-54 -128 54 -128 52 -80Q0 -68-52 -80Z"
    cap_colour = look.get("cap", "#A2683C")
    scales = ('<path d="M-40 -92q8 9 16 0q8 9 16 0q8 9 16 0q8 9 16 0q8 9 16 0M-24 -106q8 9 16 0q8 9 16 0q8 9 16 0" '
              'fill="none" stroke="#6A3E22" stroke-width="2.5"/>')
    return Ink(Filled(body, look["body"], look.get("shade")) + Filled(cap, cap_colour, "#7F4D2A", inner=scales))


def _WimbLeaves(look):
    return Ink('<path d="M0 -100Q-44 -104-40 -146Q-8 -142 0 -100Z" fill="#6CC24A"/>'
               '<path d="M0 -100Q44 -104 42 -142Q10 -142 0 -100Z" fill="#4FA83D"/>'
               '<path d="M0 -100Q-22 -134 2 -162Q24 -134 0 -100Z" fill="#8ADB5E"/>')


def _ChedWick(look):
    return Ink('<path d="M2 -108V-124" fill="none"/>')


def _ChedFlame(look):
    return Ink(f'<path d="M2 -160C20 -142 18 -122 2 -122C-14 -122-14 -140 2 -160Z" fill="{look.get("flame", "#FF7A3D")}"/>'
               '<path d="M2 -142C10 -134 8 -127 2 -127C-4 -127-4 -134 2 -142Z" fill="#FFE27A" stroke="none"/>')


def _BramStem(look):
    return Ink('<path d="M-4 -116Q-4 -136 10 -140L14 -132Q6 -128 7 -116Z" fill="#7A4A2B"/>')


def _WimbArmL(look):
    return Ink(f'<path d="M-44 -52Q-64 -50-62 -34Q-50 -30-40 -38" fill="{look["hand"]}"/>')


def _WimbArmR(look):
    return Ink(f'<path d="M44 -56Q62 -70 68 -58Q62 -42 42 -42" fill="{look["hand"]}"/>')


# Friends --------------------------------------------------------------------------------------------------------

def _Bottle(look):
    d = "M-30 -12Q-40 -12-40 -24V-62Q-40 -76-20 -84V-100H20V-84Q40 -76 40 -62V-24Q40 -12 30 -12Z"
    label = (f'<path d="M-50 -36H50V-18H-50Z" fill="{look["label"]}"/><path d="M-50 -29H50" stroke="#fff" '
             f'stroke-width="3"/><circle cx="-22" cy="-74" r="3" fill="#fff" opacity=".7"/>'
             f'<circle cx="24" cy="-64" r="2" fill="#fff" opacity=".7"/>')
    return Ink(Filled(d, look["body"], look.get("shade"), inner=label, gloss=(-26, -58, 5, 14, 0)))


def _BottleCap(look):
    teeth = "".join(f'<path d="M{x} -100V-110" stroke-width="2"/>' for x in (-16, -8, 0, 8, 16))
    return Ink(Filled("M-24 -98V-110Q-24 -114-20 -114H20Q24 -114 24 -110V-98Z", look["cap"], offset=(-2, -3))
               + teeth + '<circle cx="-8" cy="-126" r="5" fill="#fff" fill-opacity=".6" stroke-width="2.5"/>'
               '<circle cx="6" cy="-138" r="3.5" fill="#fff" fill-opacity=".6" stroke-width="2.5"/>')


def _Muffin(look):
    cup = "M-42 -56L-32 -10H32L42 -56Z"
    pleats = f'<path d="M-28 -56L-22 -10M-14 -56L-11 -10M0 -56V-10M14 -56L11 -10M28 -56L22 -10" ' \
             f'stroke="{Shade(look["cup"])}" stroke-width="3"/>'
    dome = "M-50 -52C-58 -104 58 -104 50 -52Q0 -44-50 -52Z"
    specks = "".join(f'<circle cx="{x}" cy="{y}" r="3.5" fill="{Shade(Shade(look["body"]))}"/>'
                     for x, y in ((-26, -70), (-6, -86), (18, -72), (34, -60), (-38, -58)))
    return Ink(Filled(cup, look["cup"], inner=pleats, offset=(-5, -6))
               + Filled(dome, look["body"], look.get("shade"), inner=specks, gloss=(-20, -80, 9, 5, -20)))


def _Mushroom(look):
    return Ink('<path d="M-4 -90V-100H4V-90Z" fill="#FFF8EE"/>'
               + Filled("M-14 -98Q-14 -114 0 -114Q14 -114 14 -98Z", "#FF5D73", offset=(-2, -2),
                        inner='<circle cx="-4" cy="-106" r="2.5" fill="#fff"/><circle cx="6" cy="-102" r="2" '
                              'fill="#fff"/>'))


def _Robot(look):
    d = "M-36 -104H36Q46 -104 46 -94V-22Q46 -12 36 -12H-36Q-46 -12-46 -22V-94Q-46 -104-36 -104Z"
    panel = ('<path d="M-30 -88H30Q34 -88 34 -84V-42Q34 -38 30 -38H-30Q-34 -38-34 -42V-84Q-34 -88-30 -88Z" '
             'fill="#FFF4DC"/>')
    rivets = "".join(f'<circle cx="{x}" cy="{y}" r="3" fill="{Shade(look["body"])}"/>'
                     for x, y in ((-38, -96), (38, -96), (-38, -20), (38, -20)))
    dial = f'<path d="M-20 -26H20" stroke="{look["label"]}" stroke-width="6"/>'
    return Ink(Filled(d, look["body"], look.get("shade"), inner=panel + rivets + dial))


def _Antenna(look):
    return Ink('<path d="M0 -104V-122" fill="none" stroke-width="4"/>'
               f'<circle cx="0" cy="-128" r="8" fill="{look["label"]}"/>'
               '<circle cx="-2.5" cy="-131" r="2.5" fill="#fff" stroke="none"/>')


def _WindKey(look):
    return Ink('<path d="M-46 -58H-62" fill="none" stroke-width="7"/>'
               + Filled("M-62 -58Q-74 -80-84 -70Q-90 -58-84 -46Q-74 -36-62 -58Z", "#C9D8E2", offset=(-2, -2)))


def _Duck(look):
    body = Ellipse(-2, -34, 48, 26)
    head = Circle(16, -76, 26)
    tail = "M-44 -40L-62 -62L-36 -54Z"
    return Ink(Filled(tail, look["body"], look.get("shade"), offset=(-2, -2))
               + Filled(body, look["body"], look.get("shade"))
               + Filled(head, look["body"], look.get("shade"), offset=(-5, -6), gloss=(6, -92, 7, 4, -20)))


def _Beak(look):
    return Ink(Filled("M36 -80Q58 -86 62 -74Q58 -64 36 -68Z", "#FF9F3A", offset=(-1, -2)))


def _Crayon(look):
    d = "M-24 -10V-92L0 -126L24 -92V-10Z"
    wrap = (f'<path d="M-40 -86H40V-24H-40Z" fill="#FFF8EE"/><path d="M-40 -80Q-20 -74 0 -80Q20 -86 40 -80M-40 -30'
            f'Q-20 -24 0 -30Q20 -36 40 -30" fill="none" stroke="{look["body"]}" stroke-width="4"/>'
            f'<path d="M-10 -116L0 -126L10 -116Z" fill="{Shade(look["body"])}"/>')
    return Ink(Filled(d, look["body"], look.get("shade"), inner=wrap, offset=(-5, -8)))


def _Bear(look):
    head = Circle(0, -58, 44)
    muzzle = (f'<ellipse cx="0" cy="-42" rx="18" ry="13" fill="{look["muzzle"]}"/>'
              f'<path d="M0 -100V-92M0 -26V-18" stroke="{Shade(look["body"])}" stroke-width="3" '
              f'stroke-dasharray="4 4"/>')
    nose = f'<ellipse cx="0" cy="-48" rx="6" ry="4.5" fill="{INK}"/>'
    return Ink(Filled(head, look["body"], look.get("shade"), inner=muzzle) + nose)


def _BearEars(look):
    return Ink("".join(Filled(Circle(x, -96, 15), look["body"], look.get("shade"), offset=(-3, -3),
                              inner=f'<circle cx="{x}" cy="-96" r="7" fill="{look["muzzle"]}"/>') for x in (-34, 34)))


def _Marble(look):
    d = Circle(0, -52, 42)
    swirl = (f'<path d="M-34 -30C-20 -60 10 -30 30 -64M-28 -74C-4 -90 20 -60 36 -42" fill="none" '
             f'stroke="{look["swirl"]}" stroke-width="9" stroke-linecap="round"/>')
    return Ink(Filled(d, look["body"], look.get("shade"), inner=swirl, gloss=(-18, -76, 12, 7, -30)))


def _Kazoo(look):
    d = "M-50 -36Q-52 -56-30 -58H36Q56 -56 54 -36Q56 -14 36 -12H-30Q-52 -14-50 -36Z"
    turret = "M-6 -56V-80H30V-56Z"
    rings = f'<path d="M-38 -58V-12M40 -58V-12" stroke="{Shade(look["body"])}" stroke-width="5"/>'
    return Ink(Filled(turret, look["label"], offset=(-3, -4))
               + Filled(d, look["body"], look.get("shade"), inner=rings, gloss=(-26, -48, 9, 4, 0)))


def _Note(look):
    return Ink(f'<path d="M12 -80V-112L28 -106" fill="none" stroke-width="4"/>'
               f'<ellipse cx="6" cy="-80" rx="7" ry="5" fill="{INK}"/>')


def _Domino(look):
    d = "M-26 -122H26Q38 -122 38 -110V-22Q38 -10 26 -10H-26Q-38 -10-38 -22V-110Q-38 -122-26 -122Z"
    pips = "".join(f'<circle cx="{x}" cy="{y}" r="5" fill="{INK}"/>' for x, y in ((-16, -54), (0, -38), (16, -22)))
    line = '<path d="M-38 -66H38" stroke="#4A2C2A" stroke-width="4"/>'
    return Ink(Filled(d, look["body"], look.get("shade"), inner=line + pips))


def _YoYo(look):
    d = Circle(0, -52, 40)
    rings = (f'<circle cx="0" cy="-52" r="27" fill="none" stroke="{look["label"]}" stroke-width="8"/>'
             f'<circle cx="0" cy="-52" r="6" fill="{Shade(look["body"])}"/>')
    return Ink(Filled(d, look["body"], look.get("shade"), inner=rings))


def _YoYoString(look):
    return Ink('<path d="M0 -92Q4 -110 16 -124" fill="none" stroke-width="2.5"/>'
               '<circle cx="18" cy="-130" r="6" fill="none" stroke-width="3"/>')


def _Snail(look):
    slug = "M-52 -10Q-58 -26-36 -26H28Q34 -44 40 -60Q54 -70 60 -54Q62 -34 50 -14Q46 -8 36 -8H-44Q-50 -8-52 -10Z"
    return Ink(Filled(slug, look["body"], look.get("shade"), offset=(-3, -4)))


def _Gear(look):
    teeth = []
    for i in range(10):
        angle = i * 36
        teeth.append(f'<rect x="-7" y="-44" width="14" height="14" rx="3" transform="rotate({angle})"/>')
    gear = (f'<g fill="{look["gear"]}">{"".join(teeth)}</g>'
            + Filled(Circle(0, 0, 34), look["gear"], offset=(-4, -5),
                     inner=f'<circle cx="0" cy="0" r="11" fill="{Shade(look["gear"])}"/>'))
    return Ink(f'<g transform="translate(-8 -58)">{gear}</g>')


def _Stalks(look):
    return Ink(f'<path d="M44 -62L40 -80M54 -62L58 -80" fill="none" stroke-width="3.5"/>'
               f'<circle cx="40" cy="-82" r="4" fill="{look["body"]}" stroke-width="3"/>'
               f'<circle cx="58" cy="-82" r="4" fill="{look["body"]}" stroke-width="3"/>')


def _Pip(look):
    return Ink('<path d="M0 -8V-72" fill="none" stroke-width="11"/>'
               f'<path d="M0 -8V-72" fill="none" stroke="{look["stick"]}" stroke-width="5"/>')


def _PinwheelTop(look):
    blades = "".join(f'<path transform="rotate({r})" d="M0 0L-6 -44Q26 -44 30 -12Z" fill="{col}"/>'
                     for r, col in ((0, "#FF7BA6"), (90, "#55B5F0"), (180, "#FFC933"), (270, "#6CC24A")))
    hub = Filled(Circle(0, 0, 21), look["body"], look.get("shade"), offset=(-3, -4))
    return Ink(f'<g transform="translate(0 -72)">{blades}{hub}</g>')


def _Bee(look):
    d = Ellipse(0, -54, 44, 42)
    stripes = f'<path d="M-50 -60H50M-50 -36H50" stroke="{look["stripe"]}" stroke-width="10"/>'
    return Ink(Filled(d, look["body"], look.get("shade"), inner=stripes, gloss=(-20, -80, 9, 5, -25)))


def _BeeWings(look):
    wing = "M0 0C-10 -30-46 -34-44 -10C-42 8-12 8 0 0Z"
    return Ink(f'<g transform="translate(-20 -86)"><path d="{wing}" fill="#EAF7FF" fill-opacity=".9"/></g>'
               f'<g transform="translate(20 -86) scale(-1 1)"><path d="{wing}" fill="#EAF7FF" fill-opacity=".9"/></g>')


def _Antennae(look):
    return Ink('<path d="M-12 -94Q-18 -112-26 -114M12 -94Q18 -112 26 -114" fill="none" stroke-width="3.5"/>'
               '<circle cx="-27" cy="-115" r="4" fill="#4A2C2A"/><circle cx="27" cy="-115" r="4" fill="#4A2C2A"/>')


def _Thimble(look):
    d = "M-34 -30L-28 -96Q0 -108 28 -96L34 -30Q0 -22-34 -30Z"
    dimples = "".join(f'<circle cx="{x}" cy="{y}" r="2.6" fill="{Shade(look["body"])}"/>'
                      for x in (-18, -6, 6, 18) for y in (-92, -82))
    rim = (f'<path d="M-40 -42Q0 -32 40 -42" fill="none" stroke="{look["tip"]}" stroke-width="9"/>'
           f'<path d="M-40 -42Q0 -32 40 -42" fill="none" stroke="#FFF8EE" stroke-width="9" stroke-dasharray="6 6"/>')
    point = "M-32 -30Q0 -20 32 -30L4 -4Q0 0-4 -4Z"
    return Ink(Filled(point, look["tip"], offset=(-3, -3))
               + Filled(d, look["body"], look.get("shade"), inner=dimples + rim))


def _Sock(look):
    d = "M-32 -10V-82Q-32 -114 0 -114Q32 -114 32 -82V-10Z"
    stripes = (f'<path d="M-40 -30H40M-40 -20H40" stroke="{look["stripe"]}" stroke-width="6"/>'
               f'<path d="M-40 -14H40V0H-40Z" fill="{look["stripe"]}"/>')
    return Ink(Filled(d, look["body"], look.get("shade"), inner=stripes))


def _Nightlight(look):
    stem = "M-24 -60V-18Q-24 -10-16 -10H16Q24 -10 24 -18V-60Z"
    cap = "M-50 -58C-52 -112 52 -112 50 -58Q0 -50-50 -58Z"
    moon = ('<path d="M-10 -96A14 14 0 1 0 8 -74A11 11 0 1 1 -10 -96Z" fill="#FFF8EE"/>'
            '<circle cx="22" cy="-86" r="3" fill="#fff"/><circle cx="-28" cy="-72" r="2.5" fill="#fff"/>')
    return Ink(Filled(stem, look["body"], look.get("shade"))
               + Filled(cap, look["lamp"], Mix(look["lamp"], "#FFB347", 0.45), inner=moon))


def _Glow(look):
    return f'<circle cx="0" cy="-78" r="66" fill="{look["lamp"]}" opacity=".28"/>'


_LEAD = {"feet": 17, "handsFront": True, "neck": (0, -40), "shadow": 42}

SPECIES = {
    "pom": dict(_LEAD, body=_PomBody, colours={"body": "#FFB3CF", "shade": "#F286B0", "hand": "#FFB3CF",
                                               "foot": "#B8487A"},
                hands=((-52, -42), (54, -48)), face=(0, -60), mouth="w", hat=(0, -98, 78), apron=(0, -26)),
    "wimb": dict(_LEAD, body=_WimbBody, colours={"body": "#FFF8EE", "shade": "#EBD9CB", "hand": "#FFF8EE",
                                                 "foot": "#E7D3C4"},
                 hands=((-50, -42), (52, -50)), handShapes=(_WimbArmL, _WimbArmR), handsFront=False,
                 shoulders=((-42, -45), (43, -49)),
                 face=(0, -54), mouth="open", hat=(0, -102, 66), scarf=(0, -30, 44),
                 tops=(("leaves", _WimbLeaves, (0, -100), False, True),)),
    "ched": dict(_LEAD, body=_ChedBody, colours={"body": "#FFD34D", "shade": "#F2AE2B", "hand": "#FFD34D",
                                                 "foot": "#D98A1F"},
                 feet=20, hands=((-50, -46), (52, -46)), handsFront=False, face=(0, -52), spacing=15,
                 mouth="smile", hat=(2, -106, 40), neck=(0, -30), shadow=44,
                 tops=(("wick", _ChedWick, (2, -108), False, True), ("flame", _ChedFlame, (2, -124), False, True))),
    "bram": dict(_LEAD, body=_BramBody, colours={"body": "#E9B073", "shade": "#CC8B4E", "hand": "#E9B073",
                                                 "foot": "#8A5632"},
                 hands=((-51, -40), (48, -36)), face=(-2, -50), spacing=15, mouth="smile", brows="bold",
                 hat=(0, -114, 66), tops=(("stem", _BramStem, (5, -116), False, False),)),
    "bottle": dict(_LEAD, body=_Bottle, colours={"body": "#9BDB8A", "shade": "#74C064", "hand": "#9BDB8A",
                                                 "foot": "#3FA37E", "label": "#FF7BA6", "cap": "#FF5D73"},
                   feet=18, hands=((-48, -50), (48, -50)), face=(0, -56), spacing=14, mouth="grin",
                   hat=(0, -112, 48), tops=(("cap", _BottleCap, (0, -100), True, False),)),
    "muffin": dict(_LEAD, body=_Muffin, colours={"body": "#8ACB5E", "shade": "#6CB04A", "hand": "#E8CFA0",
                                                 "foot": "#B98A55", "cup": "#E8CFA0"},
                   feet=18, hands=((-48, -34), (48, -34)), face=(0, -34), spacing=14, mouth="smile",
                   eyes="happy", hat=(0, -90, 80), tops=(("mushroom", _Mushroom, (0, -92), True, False),)),
    "robot": dict(_LEAD, body=_Robot, colours={"body": "#FF9F5A", "shade": "#E47F3A", "hand": "#C9D8E2",
                                               "foot": "#A35A2A", "label": "#55B5F0"},
                  feet=20, hands=((-54, -52), (54, -52)), face=(0, -64), spacing=15, mouth="grin",
                  hat=(0, -104, 74), tops=(("antenna", _Antenna, (0, -104), True, True),
                                           ("key", _WindKey, (-46, -58), False, False))),
    "duck": dict(_LEAD, body=_Duck, colours={"body": "#FFD84D", "shade": "#F2B630", "hand": "#FFD84D",
                                             "foot": "#FF9F3A"},
                 feet=16, hands=((-24, -38), (30, -36)), face=(16, -78), spacing=11, mouth="smile", neck=(10, -52),
                 hat=(14, -100, 44), shadow=48, ring=(-2, -30, 50, 14), tops=(("beak", _Beak, (36, -74), True, False),)),
    "crayon": dict(_LEAD, body=_Crayon, colours={"body": "#FF7BA6", "shade": "#E85A8A", "hand": "#FF7BA6",
                                                 "foot": "#C2416E"},
                   feet=14, hands=((-36, -50), (36, -50)), face=(0, -58), spacing=12, mouth="smile",
                   hat=(0, -100, 42)),
    "bear": dict(_LEAD, body=_Bear, colours={"body": "#C98F55", "shade": "#A9713E", "hand": "#C98F55",
                                             "foot": "#8A5632", "muzzle": "#F2DCB8"},
                 feet=18, hands=((-50, -30), (50, -30)), face=(0, -64), spacing=18, mouth="smile", eyes="button",
                 hat=(0, -100, 70), heart=(-26, -28), tops=(("ears", _BearEars, (0, -96), False, False),)),
    "marble": dict(_LEAD, body=_Marble, colours={"body": "#7CCBEB", "shade": "#4FA6D6", "hand": "#7CCBEB",
                                                 "foot": "#3F86A8", "swirl": "#FFC933"},
                   feet=16, hands=((-48, -44), (48, -44)), face=(0, -48), spacing=15, mouth="open",
                   hat=(0, -92, 64)),
    "kazoo": dict(_LEAD, body=_Kazoo, colours={"body": "#FF5D73", "shade": "#E0435A", "hand": "#FF5D73",
                                               "foot": "#B83247", "label": "#FFC933"},
                  feet=24, hands=((-56, -34), (58, -34)), face=(-12, -36), spacing=13, mouth="oh",
                  hat=(12, -80, 42), tops=(("note", _Note, (12, -80), True, False),)),
    "domino": dict(_LEAD, body=_Domino, colours={"body": "#FFF8EE", "shade": "#E8DCCB", "hand": "#FFF8EE",
                                                 "foot": "#8F7BEA"},
                   feet=16, hands=((-44, -60), (44, -60)), face=(0, -96), spacing=12, mouth="smile",
                   hat=(0, -120, 52)),
    "yoyo": dict(_LEAD, body=_YoYo, colours={"body": "#FF7BA6", "shade": "#E85A8A", "hand": "#FF7BA6",
                                             "foot": "#C2416E", "label": "#FFF4DC"},
                 feet=16, hands=((-46, -50), (46, -50)), face=(0, -50), spacing=12, mouth="w", hat=(0, -90, 56),
                 tops=(("string", _YoYoString, (0, -92), False, False),)),
    "snail": dict(_LEAD, body=_Snail, colours={"body": "#B8E986", "shade": "#8ACB5E", "hand": "#B8E986",
                                               "foot": "#4FA83D", "gear": "#E5A93B"},
                  feet=0, hands=(), face=(48, -40), spacing=7, mouth="smile", hat=(46, -64, 30), neck=(40, -40),
                  shadow=54, tops=(("shell", _Gear, (-8, -58), True, False),
                                   ("stalks", _Stalks, (48, -62), False, False))),
    "pip": dict(_LEAD, body=_Pip, colours={"body": "#FFF4DC", "shade": "#E8CFA0", "hand": "#FFF4DC",
                                           "foot": "#8A5632", "stick": "#C98F55"},
                feet=12, hands=((-16, -40), (16, -40)), face=(0, -72), spacing=8, mouth="w", hat=(0, -92, 40),
                tops=(("pinwheel", _PinwheelTop, (0, -72), True, False),)),
    "bee": dict(_LEAD, body=_Bee, colours={"body": "#FFC933", "shade": "#F2A81B", "hand": "#FFC933",
                                           "foot": "#8A5632", "stripe": "#8A5632"},
                feet=16, hands=((-50, -46), (50, -46)), face=(0, -66), spacing=14, mouth="smile",
                hat=(0, -94, 60), tops=(("wings", _BeeWings, (0, -86), False, False),
                                        ("antennae", _Antennae, (0, -94), False, False))),
    "thimble": dict(_LEAD, body=_Thimble, colours={"body": "#DDE3EC", "shade": "#B9C3D2", "hand": "#DDE3EC",
                                                   "foot": "#B9C3D2", "tip": "#FF7BA6"},
                    feet=0, hands=((-42, -58), (42, -58)), face=(0, -62), spacing=13, mouth="smile",
                    hat=(0, -102, 56), shadow=34),
    "sock": dict(_LEAD, body=_Sock, colours={"body": "#E85A4F", "shade": "#C8433A", "hand": "#E85A4F",
                                             "foot": "#8A2F2A", "stripe": "#FFF4DC"},
                 feet=0, hands=((-40, -50), (40, -50)), face=(0, -80), spacing=13, mouth="grin", eyes="button",
                 hat=(0, -110, 56), shadow=38),
    "nightlight": dict(_LEAD, body=_Nightlight, colours={"body": "#B6A6F0", "shade": "#8F7BEA", "hand": "#B6A6F0",
                                                         "foot": "#6E58CF", "lamp": "#FFE27A"},
                       feet=16, hands=((-32, -38), (32, -38)), face=(0, -36), spacing=11, mouth="smile",
                       eyes="sleepy", hat=(0, -93, 80), tops=(("glow", _Glow, (0, -78), False, False),)),
}
