"""The help pages' pictures: UserHelpImageAtlas/user_help_<help_image>, one for every page of Tables/user_help.json.

Each picture shows what its page's text teaches (Texts/help.json, "user_help_<id>"), drawn from the game's own pieces:
the play mat and its road, the deploy slots, the castle, the cast, the kit's pills, buttons and icons. They hold
numbers and signs but no words, so one picture serves every language. A page without a drawing here fails the build.
"""

import math

from _castkit import Scallop
from _picturekit import (BEIGE, BLUE, CREAM, GOLD, GREEN, INK, PINK, PURPLE, RED, ROW_BEIGE, Arrow, Art, Bar, Box,
                         Bubble, Burst, Button, Cast, Checks, Framed, Glow, Hand, Panel, Pill, Range, Road, Sparkle,
                         Star, Svg, Text)
from _places import Playroom

W, H = 680, 296
MAT = ("#A5DB72", "#9AD467")


class Page:
    def __init__(self, content):
        self.cast = Cast(content)
        self.art = Art(content)

    # The battle's pieces, at a help page's size ------------------------------------------------------------------

    def Field(self, ground=MAT):
        return Checks(W, H, ground[0], ground[1], cell=74, dy=-20)

    def Slot(self, x, y, k=0.9, area=None):
        ring = ""
        if area:
            ring = (f'<ellipse cx="{x:g}" cy="{y + 4:g}" rx="{52 * k:g}" ry="{30 * k:g}" fill="{area}" '
                    f'stroke="{INK}" stroke-width="4"/>')
        return ring + self.art.Battle("slot", x, y, k=k)

    def Castle(self, x, y, k=0.7):
        return self.art.Battle("castle", x, y, k=k, anchor="origin")

    def Icon(self, name, x, y, size=40):
        return self.art.Icon(name, x, y, size)

    def Glyph(self, name, x, y, k=1.0):
        return f'<use href="#kit-glyph-{name}" transform="translate({x:g} {y:g}) scale({k:g})"/>'

    def Counter(self, icon, x, y, width, number, colour="#FFFFFF"):
        """A header pill: its icon over the left end, the number right-aligned."""
        return (Pill(x, y, width, 36) + self.Icon(icon, x + 4, y, 44)
                + Text(x + width - 14, y + 9, number, 24, colour, None, anchor="end"))

    def Portrait(self, tower, x, y, size=64, frame=CREAM, shade=False):
        """A formation tile: the toy's head and shoulders in a rounded frame centred on (x, y)."""
        clip = f"p{tower}x{x:.0f}y{y:.0f}"
        half = size / 2
        figure = self.cast.Toy(tower, x, y + half * 1.9, size / 95)
        cover = (f'<rect x="{x - half:g}" y="{y - half:g}" width="{size:g}" height="{size:g}" rx="{size / 5:g}" '
                 f'fill="{INK}" opacity=".45"/>') if shade else ""
        return (f'<rect x="{x - half:g}" y="{y - half:g}" width="{size:g}" height="{size:g}" rx="{size / 5:g}" '
                f'fill="{frame}"/><clipPath id="{clip}"><rect x="{x - half + 3:g}" y="{y - half + 3:g}" '
                f'width="{size - 6:g}" height="{size - 6:g}" rx="{size / 5 - 2:g}"/></clipPath>'
                f'<g clip-path="url(#{clip})">{figure}</g>{cover}'
                f'<rect x="{x - half:g}" y="{y - half:g}" width="{size:g}" height="{size:g}" rx="{size / 5:g}" '
                f'fill="none" stroke="{INK}" stroke-width="4"/>')

    def Cost(self, x, y, number, colour="#FFFFFF", width=64):
        return (f'<rect x="{x - width / 2:g}" y="{y - 12:g}" width="{width:g}" height="24" rx="12" fill="{INK}"/>'
                + self.Icon("energy", x - width / 2 + 10, y, 26) + Text(x + 10, y + 8, number, 20, colour, None))

    def Tray(self, x, y, towers, width=None):
        """The formation tray, its top left at (x, y)."""
        width = width or 24 + 80 * len(towers)
        body = (f'<rect x="{x:g}" y="{y:g}" width="{width:g}" height="120" rx="22" fill="#C98F55" stroke="{INK}" '
                f'stroke-width="4"/><rect x="{x + 10:g}" y="{y + 10:g}" width="{width - 20:g}" height="130" rx="16" '
                f'fill="#8A5632"/>')
        for i, (tower, cost) in enumerate(towers):
            cx = x + 52 + i * 80
            body += self.Portrait(tower, cx, y + 50, 62) + self.Cost(cx, y + 92, str(cost))
        return body

    def Mission(self, x, y, width, amount, rewards, done=False):
        """A mission row: a progress gauge, its rewards and, when done, a check."""
        body = Box(x, y, width, 64, ROW_BEIGE)
        body += (f'<rect x="{x + 20:g}" y="{y + 38:g}" width="{width - 210:g}" height="14" rx="7" fill="{INK}"/>'
                 f'<rect x="{x + 23:g}" y="{y + 41:g}" width="{(width - 216) * amount:g}" height="8" rx="4" '
                 f'fill="{GREEN if amount >= 1 else BLUE}"/>'
                 f'<rect x="{x + 20:g}" y="{y + 12:g}" width="{(width - 210) * 0.7:g}" height="12" rx="6" '
                 f'fill="{BEIGE}"/>')
        for i, icon in enumerate(rewards):
            body += self.Icon(icon, x + width - 160 + i * 44, y + 32, 40)
        if done:
            body += Button(x + width - 46, y + 32, 64, 52, GREEN) + self.Glyph("check", x + width - 46, y + 28, 0.8)
        return body

    def Clock(self, x, y, size=40):
        return self.Icon("clock", x, y, size)


# The pages ---------------------------------------------------------------------------------------------------------

def _Walkers(page, points, ids, k=0.55, flip=False):
    return "".join(page.cast.Pest(enemy, x, y, k, flip) + Bar(x, y - 58 * k / 0.55, 44, 0.8 - 0.2 * n)
                   for n, (enemy, (x, y)) in enumerate(zip(ids, points)))


def Page11(p):
    road = [(-40, 190), (200, 190), (300, 140), (470, 140), (600, 150)]
    body = p.Field() + Road(road, width=64) + p.Castle(600, 190, 0.75)
    body += _Walkers(p, [(120, 206), (250, 180), (390, 156)], (1, 2, 1))
    body += Arrow(420, 100, 520, 100, 0.0, "#FFFFFF", 9)
    body += Burst(560, 110, 40, RED, 9) + Text(560, 124, "-1", 34, "#FFFFFF")
    body += p.Counter("heart", 30, 34, 120, "19")
    body += Text(176, 44, "-1", 30, "#FF5D73", "#FFFFFF", 3)
    return body


def Page12(p):
    body = p.Field() + Road([(-40, 230), (300, 230), (420, 120), (720, 120)], width=60)
    body += p.Slot(150, 130) + p.Slot(330, 70) + p.Slot(560, 210)
    body += p.Tray(396, 176, ((1, 50), (4, 50), (3, 80)), width=270)
    body += f'<g opacity=".75">{p.cast.Toy(1, 150, 138, 0.55)}</g>'
    body += Arrow(436, 190, 190, 120, -0.25, "#FFFFFF", 9, dashed=True)
    body += Hand(172, 150, 0.7, -10)
    body += p.Counter("energy", 24, 30, 130, "100") + Text(188, 40, "-50", 28, "#FF5D73", "#FFFFFF", 3)
    return body


def Page13(p):
    body = p.Field() + Road([(-40, 200), (720, 200)], width=60)
    body += p.cast.Pest(1, 440, 214, 0.55) + Burst(440, 170, 34, "#FFFFFF", 8)
    body += p.Icon("energy", 470, 120, 44) + Text(520, 130, "+5", 30, "#FFE04A")
    body += p.cast.Pest(2, 250, 214, 0.55) + Bar(250, 156, 44, 0.5)
    body += p.Slot(600, 160, 0.7) + p.cast.Toy(3, 600, 150, 0.6)
    body += p.Counter("energy", 24, 34, 150, "142")
    body += Arrow(190, 70, 190, 40, 0, GREEN, 8)
    body += (f'<rect x="262" y="12" width="156" height="44" rx="22" fill="{CREAM}" stroke="{INK}" stroke-width="4"/>'
             + Text(340, 44, "3 / 3", 26, INK, None))
    body += Star(440, 34, 16)
    return body


def Page21(p):
    left = (p.Field() + Road([(-40, 210), (720, 210)], width=56)
            + f'<path d="M340 0V{H}" stroke="{INK}" stroke-width="5" stroke-dasharray="12 10"/>')
    near = (Range(150, 150, 78) + p.Slot(150, 142, 0.8) + p.cast.Toy(4, 150, 150, 0.62)
            + p.cast.Pest(1, 222, 224, 0.55, True) + Burst(212, 190, 20, "#FFFFFF", 7))
    far = (Range(520, 110, 140) + p.Slot(520, 102, 0.8) + p.cast.Toy(3, 520, 110, 0.62)
           + p.cast.Pest(2, 420, 226, 0.55)
           + '<path d="M500 80Q460 140 440 190" fill="none" stroke="#FF7A3D" stroke-width="6" '
             'stroke-dasharray="4 10" stroke-linecap="round"/>'
           + f'<circle cx="444" cy="186" r="12" fill="#FF7A3D" stroke="{INK}" stroke-width="3"/>')
    return left + near + far


def Page22(p):
    body = f'<rect width="{W}" height="{H}" fill="{CREAM}"/>'
    tiles = []
    for i, kind in enumerate(("slow", "stop", "knock", "critical")):
        x = 12 + i * 166
        tile = Framed(156, 272, Checks(156, 272, *MAT, cell=52) + Road([(-20, 200), (180, 200)], width=50), 18)
        tile = f'<g transform="translate({x} 12)">{tile}</g>'
        tile += f'<rect x="{x}" y="12" width="156" height="272" rx="18" fill="none" stroke="{INK}" stroke-width="4"/>'
        cx = x + 78
        if kind == "slow":
            tile += (f'<g opacity=".9">{p.cast.Pest(1, cx, 214, 0.6)}</g>'
                     f'<ellipse cx="{cx}" cy="180" rx="44" ry="50" fill="{BLUE}" opacity=".35"/>'
                     + _Snowflake(cx + 30, 118, 20) + Text(cx, 76, "50%", 30, "#FFFFFF", BLUE, 4))
        elif kind == "stop":
            tile += (p.cast.Pest(2, cx, 214, 0.6)
                     + f'<rect x="{cx - 46}" y="140" width="92" height="84" rx="14" fill="#BFE8FF" '
                       f'fill-opacity=".6" stroke="{INK}" stroke-width="4"/>'
                     + p.Clock(cx, 88, 52))
        elif kind == "knock":
            tile += (p.cast.Pest(3, cx - 14, 214, 0.6, True) + Arrow(cx + 30, 110, cx - 50, 110, 0, "#FFFFFF", 9)
                     + p.art.Battle("impact", cx + 40, 178, 54))
        else:
            tile += (p.cast.Pest(14, cx, 214, 0.6) + Burst(cx, 150, 46, GOLD, 10)
                     + Text(cx, 88, "256!", 36, "#FFE04A", INK, 4))
        tiles.append(tile)
    return body + "".join(tiles)


def _Snowflake(x, y, r):
    arms = "".join(f'<path d="M{x:g} {y:g}L{x + r * math.cos(a):.1f} {y + r * math.sin(a):.1f}"/>'
                   for a in (i * math.pi / 3 for i in range(6)))
    return (f'<g stroke="{INK}" stroke-width="9" stroke-linecap="round">{arms}</g>'
            f'<g stroke="#FFFFFF" stroke-width="4" stroke-linecap="round">{arms}</g>')


def Page23(p):
    body = p.Field() + Road([(-40, 230), (720, 230)], width=56)
    body += p.Slot(140, 120, 1.0, area=PINK) + p.Slot(330, 100, 1.0) + p.Slot(520, 120, 1.0, area="#FFC933")
    body += p.cast.Toy(2, 140, 126, 0.7)
    body += (f'<rect x="226" y="150" width="124" height="36" rx="18" fill="{INK}"/>' + p.Icon("energy", 236, 168, 30)
             + Text(280, 178, "60", 24, "#FFFFFF", None)
             + f'<path d="M266 170H304" stroke="{RED}" stroke-width="5" stroke-linecap="round"/>'
             + Text(326, 178, "40", 24, "#9BF07A", None))
    body += Arrow(220, 168, 196, 148, 0, GREEN, 7)
    return body


def Page31(p):
    body = f'<rect width="{W}" height="{H}" fill="#FFE9C2"/>' + Panel(40, 16, 600, 264)
    body += p.Mission(68, 44, 544, 1.0, ("jewel", "ticket_gacha"), done=True)
    body += p.Mission(68, 120, 544, 0.6, ("jewel",))
    body += p.Mission(68, 196, 544, 0.3, ("coin", "xp"))
    body += Hand(600, 94, 0.55, -25)
    return body


def Page32(p):
    body = f'<rect width="{W}" height="{H}" fill="#FFE9C2"/>' + Panel(200, 16, 460, 264)
    body += p.Mission(224, 44, 412, 0.4, ("coin",)) + p.Mission(224, 120, 412, 0.7, ("jewel",))
    body += p.Mission(224, 196, 412, 0.2, ("stamina",))
    body += p.Icon("calendar", 96, 130, 120)
    body += (f'<path d="M60 228A56 56 0 1 0 40 160" fill="none" stroke="{INK}" stroke-width="14" '
             f'stroke-linecap="round"/><path d="M60 228A56 56 0 1 0 40 160" fill="none" stroke="{GREEN}" '
             f'stroke-width="7" stroke-linecap="round"/>'
             f'<polygon points="22,160 44,136 56,168" fill="{GREEN}" stroke="{INK}" stroke-width="4" '
             f'stroke-linejoin="round"/>')
    return body


def _Goods(p, x, y, icon, price_icon, price, colour=GREEN, size=132):
    tile = (Box(x, y, size, size + 40, CREAM, 16, 4) + f'<rect x="{x + 10}" y="{y + 10}" width="{size - 20}" '
            f'height="{size - 30}" rx="12" fill="{ROW_BEIGE}"/>' + p.Icon(icon, x + size / 2, y + size / 2 - 6, 72))
    tile += Button(x + size / 2, y + size + 8, size - 16, 48, colour)
    tile += p.Icon(price_icon, x + 34, y + size + 4, 30) + Text(x + size / 2 + 14, y + size + 14, price, 22)
    return tile


def Page1021(p):
    body = f'<rect width="{W}" height="{H}" fill="#FFE0C2"/>'
    body += _Goods(p, 40, 40, "present", "coin", "0", GREEN)
    body += _Goods(p, 196, 40, "stamina", "jewel", "30", PINK)
    body += _Goods(p, 352, 40, "ticket_gacha", "coin", "800", GREEN)
    body += Burst(80, 48, 26, GOLD, 8) + Star(80, 48, 12, "#FFFFFF")
    body += p.Icon("calendar", 576, 120, 100)
    body += Arrow(560, 210, 600, 240, 0.4, BLUE, 7) + Text(576, 270, "24:00", 24, INK, None)
    return body


def Page1031(p):
    body = f'<rect width="{W}" height="{H}" fill="#E4DBFF"/>'
    picture = Framed(300, 170, f'<g transform="scale({300 / 1280:g})">{Playroom()}</g>', 10)
    body += f'<g transform="translate(40 60)">{picture}</g>'
    covered = (0, 2, 4, 5, 7, 8)
    for i in range(9):
        if i in covered:
            cx, cy = 40 + (i % 3) * 100, 60 + (i // 3) * 56.7
            body += (f'<rect x="{cx + 2:g}" y="{cy + 2:g}" width="96" height="52.7" rx="6" fill="{PURPLE}" '
                     f'stroke="{INK}" stroke-width="3"/>' + Star(cx + 50, cy + 28, 12, "#B4A6F2", outline=False))
    body += f'<rect x="40" y="60" width="300" height="170" rx="10" fill="none" stroke="{INK}" stroke-width="5"/>'
    body += p.Icon("album_piece", 430, 150, 80) + Arrow(400, 110, 310, 90, 0.3, "#FFFFFF", 8)
    body += p.Icon("event_point", 600, 90, 60) + Arrow(590, 130, 480, 150, -0.2, GOLD, 7)
    body += p.Icon("shop", 600, 210, 72)
    return body


def Page1041(p):
    body = f'<rect width="{W}" height="{H}" fill="#FFE9C2"/>' + Panel(24, 24, 250, 248)
    for i, icon in enumerate(("coupon", "ticket_constant", "awake_pomberlyn", "boost", "ticket_gacha", "coupon")):
        x, y = 56 + (i % 3) * 72, 60 + (i // 3) * 84
        body += Box(x, y, 62, 62, ROW_BEIGE, 12, 3) + p.Icon(icon, x + 31, y + 31, 52)
    body += f'<rect x="52" y="56" width="70" height="70" rx="14" fill="none" stroke="{GOLD}" stroke-width="6"/>'
    body += p.Icon("bag", 150, 232, 44)
    body += p.Icon("coupon", 340, 148, 96) + Arrow(396, 148, 460, 148, 0, "#FFFFFF", 10)
    for i, tower in enumerate((20, 25, 28)):
        body += _Medal(p, tower, 560, 60 + i * 88, 26, chosen=(i == 1))
    body += Hand(584, 166, 0.5, -20)
    return body


def _Medal(p, tower, x, y, r, chosen=False):
    rim = Scallop(x, y, r + 8, 16, 5)
    clip = f"m{tower}x{x:.0f}y{y:.0f}"
    ring = (f'<circle cx="{x}" cy="{y}" r="{r + 18}" fill="none" stroke="{GOLD}" stroke-width="6"/>'
            if chosen else "")
    return (ring + f'<path d="{rim}" fill="#FFD34D" stroke="{INK}" stroke-width="4"/>'
            f'<circle cx="{x}" cy="{y}" r="{r}" fill="#FFE9A8" stroke="{INK}" stroke-width="3"/>'
            f'<clipPath id="{clip}"><circle cx="{x}" cy="{y}" r="{r - 2}"/></clipPath>'
            f'<g clip-path="url(#{clip})">{p.cast.Toy(tower, x, y + 70 * r / 34, r / 34)}</g>')


def Page1051(p):
    body = p.Field() + Road([(-40, 200), (520, 200)], width=56) + p.Castle(560, 230, 0.7)
    body += Glow(340, 90, 150, "#FFF27A", 0.6)
    body += Star(250, 96, 42) + Star(340, 74, 52) + Star(430, 96, 42)
    body += p.Counter("heart", 24, 34, 150, "20/20") + Sparkle(192, 26, 12) + Sparkle(560, 110, 14)
    body += Arrow(470, 120, 560, 60, -0.3, GOLD, 7) + p.Icon("mission", 610, 56, 64)
    return body


def Page1061(p):
    body = p.Field() + Road([(-40, 210), (720, 210)], width=56)
    body += "".join(p.cast.Pest(e, x, 224, 0.5) for e, x in ((1, 40), (3, 120), (1, 200), (2, 280)))
    body += Burst(400, 180, 30, "#FFFFFF", 8) + Text(400, 140, "+10", 30, "#FFE04A")
    body += p.cast.Toy(3, 520, 140, 0.6) + p.Slot(520, 146, 0.7)
    body += (Pill(190, 40, 300, 44) + p.Icon("trophy", 196, 40, 50)
             + Text(470, 50, "12,340", 30, "#FFFFFF", None, anchor="end"))
    body += Arrow(500, 40, 560, 40, 0, GREEN, 8)
    body += Text(620, 50, "∞", 44, "#FFFFFF", INK, 4)
    return body


def Page1062(p):
    body = p.Field() + Road([(-40, 220), (720, 220)], width=56)
    body += Range(200, 130, 120, "#FFE04A") + p.Slot(200, 118, 0.8) + p.cast.Toy(20, 200, 124, 0.6)
    body += Burst(200, 50, 22, GOLD, 8) + Text(200, 58, "×2", 22, INK, None)
    body += p.cast.Pest(1, 280, 236, 0.5) + Text(280, 170, "+20", 28, "#FFE04A")
    body += p.cast.Pest(101, 520, 246, 0.55) + Text(520, 96, "+500", 34, "#FFE04A")
    return body


def Page1071(p):
    body = p.Field() + Road([(-40, 230), (720, 230)], width=56)
    body += p.Slot(300, 170, 1.0) + p.cast.Toy(2, 300, 176, 0.75)
    body += Bubble(350, 64, 70, 56) + Star(350, 18, 18)
    body += Glow(300, 120, 90, "#FFF27A", 0.35)
    body += Hand(330, 160, 0.6, -25, pressed=True)
    body += p.Slot(560, 150, 0.8) + p.cast.Toy(4, 560, 156, 0.6)
    return body


def Page1081(p):
    body = p.Field()
    body += Road([(700, 80), (420, 80), (300, 150), (-40, 150)], width=52)
    body += Road([(700, 240), (440, 240), (300, 150)], width=52)
    # The start button's arrow turns to the way its road runs.
    for y in (80, 240):
        body += f'<g transform="translate(1240 0) scale(-1 1)">{p.art.Battle("start_button", 620, y, 64)}</g>'
    body += Arrow(560, 40, 420, 40, 0.05, "#FFFFFF", 8) + Arrow(560, 280, 440, 280, -0.05, "#FFFFFF", 8)
    body += p.Castle(60, 170, 0.6)
    return body


def Page1091(p):
    body = f'<rect width="{W}" height="{H}" fill="#E4DBFF"/>'
    body += Glow(140, 150, 140, "#FFFFFF", 0.6) + p.Icon("capsule", 140, 150, 170)
    body += Arrow(240, 110, 320, 90, -0.2, "#FFFFFF", 9)
    body += '<circle cx="400" cy="110" r="70" fill="#FFFFFF" opacity=".6"/>' + p.cast.Toy(25, 400, 170, 0.7)
    body += Star(350, 40, 14) + Star(450, 40, 14) + Sparkle(470, 120, 12)
    body += Arrow(240, 200, 320, 230, 0.2, "#FFFFFF", 9)
    body += p.Portrait(1, 400, 236, 64) + Arrow(450, 236, 520, 236, 0, GOLD, 8) + p.Icon("happy_medal", 580, 236, 76)
    return body


def Page1101(p):
    body = f'<rect width="{W}" height="{H}" fill="#FFE9C2"/>'
    body += Glow(160, 150, 140, "#FFFFFF", 0.7) + p.Icon("present", 160, 150, 170)
    body += Panel(300, 24, 356, 248)
    for i, (icon, hours) in enumerate((("jewel", "23:59"), ("coin", "6"), ("ticket_gacha", "2"))):
        y = 50 + i * 72
        body += Box(324, y, 308, 60, ROW_BEIGE) + p.Icon(icon, 360, y + 30, 44)
        body += p.Clock(470, y + 30, 32) + Text(560, y + 40, hours, 24, RED if i == 0 else INK, None)
    return body


def Page1111(p):
    stage = Framed(180, 120, Checks(180, 120, *MAT, cell=40) + Road([(-10, 80), (190, 60)], width=36), 14)
    body = f'<rect width="{W}" height="{H}" fill="#E4DBFF"/><g transform="translate(30 88)">{stage}</g>'
    body += f'<rect x="30" y="88" width="180" height="120" rx="14" fill="none" stroke="{INK}" stroke-width="4"/>'
    body += p.cast.Toy(4, 120, 190, 0.5)
    body += Arrow(220, 148, 280, 148, 0, "#FFFFFF", 9)
    body += p.Icon("event_point", 340, 148, 90) + Text(340, 226, "+120", 28, "#FFE04A")
    body += Arrow(400, 148, 460, 148, 0, "#FFFFFF", 9)
    body += p.Icon("shop", 530, 110, 90)
    body += p.Icon("album_piece", 500, 220, 44) + p.Icon("tower_medal", 560, 220, 44) + p.Icon("jewel", 620, 220, 44)
    return body


def Page1121(p):
    body = f'<rect width="{W}" height="{H}" fill="#E4DBFF"/>'
    for i, (icon, price) in enumerate((("album_piece", "300"), ("tower_medal", "500"))):
        body += _Goods(p, 24 + i * 150, 40, icon, "event_point", price, GREEN)
    body += f'<path d="M330 30V270" stroke="{INK}" stroke-width="5" stroke-dasharray="12 10"/>'
    for i, (icon, price) in enumerate((("awake_pomberlyn", "800"), ("jewel", "900"))):
        body += _Goods(p, 360 + i * 150, 40, icon, "event_point", price, GREEN)
        body += f'<g transform="translate({440 + i * 150} 48)">' + Burst(0, 0, 20, RED, 8) + Star(0, 0, 9, "#FFFFFF") + '</g>'
    body += p.Icon("calendar", 330, 28, 44)
    return body


def Page1131(p):
    body = p.Field(("#C9A47A", "#BE986C")) + Road([(-40, 210), (720, 210)], width=56, fill="#E9D3AE",
                                                 edge="#CDB089", dash="#B5936A")
    body += Glow(300, 160, 140, "#FF5D73", 0.45) + p.cast.Pest(12, 300, 236, 1.05)
    body += Arrow(160, 110, 160, 60, 0, RED, 8) + Arrow(440, 110, 440, 60, 0, RED, 8)
    body += Glow(580, 110, 90, "#FFF27A", 0.7) + p.Icon("crown", 580, 110, 110)
    return body


def Page1141(p):
    body = p.Field() + Road([(-40, 230), (720, 230)], width=56)
    teams = ((2, True), (1, False), (3, False), (4, False))
    for i, (lead, chosen) in enumerate(teams):
        x = 60 + i * 96
        body += p.Portrait(lead, x, 76, 76, CREAM if chosen else "#DCD6D1", shade=not chosen)
        if not chosen:
            body += p.Icon("lock", x + 24, 100, 34)
    body += f'<rect x="16" y="32" width="88" height="88" rx="20" fill="none" stroke="{PINK}" stroke-width="6"/>'
    body += p.cast.Pest(1, 200, 246, 0.5) + p.Castle(600, 250, 0.6)
    body += (Pill(470, 60, 150, 48) + p.Icon("heart", 478, 60, 60)
             + Text(600, 74, "1", 36, "#FFFFFF", None, anchor="end"))
    return body


def Page1151(p):
    room = Framed(400, 225, f'<g transform="scale({400 / 1280:g})">{Playroom()}</g>', 12)
    body = f'<rect width="{W}" height="{H}" fill="#FFE9C2"/><g transform="translate(20 36)">{room}</g>'
    body += f'<rect x="20" y="36" width="400" height="225" rx="12" fill="none" stroke="{INK}" stroke-width="5"/>'
    body += p.cast.Toy(4, 110, 240, 0.55) + p.cast.Toy(1, 200, 246, 0.55) + p.cast.Toy(2, 290, 240, 0.55)
    body += p.cast.Toy(21, 360, 248, 0.45)
    body += Arrow(170, 190, 230, 190, 0, "#FFFFFF", 6, dashed=True)
    for i, colour in enumerate(("#FFE9C2", "#A5DB72", "#2E3168")):
        y = 40 + i * 80
        body += (f'<rect x="460" y="{y}" width="190" height="66" rx="12" fill="{colour}" stroke="{INK}" '
                 f'stroke-width="4"/>')
    body += f'<rect x="452" y="32" width="206" height="82" rx="16" fill="none" stroke="{GOLD}" stroke-width="6"/>'
    body += Hand(560, 88, 0.5, -15, pressed=True)
    return body


def Page1161(p):
    body = f'<rect width="{W}" height="{H}" fill="#FFE9C2"/>'
    body += Glow(200, 160, 150, "#FFE27A", 0.6)
    for x, y, s in ((150, 200, 90), (230, 210, 90), (190, 150, 90), (120, 130, 60), (270, 140, 64)):
        body += p.Icon("coin", x, y, s)
    body += p.Icon("calendar", 470, 120, 110)
    for i in range(3):
        x = 420 + i * 52
        body += (f'<circle cx="{x}" cy="232" r="20" fill="{GREEN if i < 2 else "#DCD6D1"}" stroke="{INK}" '
                 f'stroke-width="4"/>') + (p.Glyph("check", x, 232, 0.6) if i < 2 else "")
    return body


def Page1171(p):
    body = p.Field(("#F5DFA3", "#EFD592")) + Road([(-40, 220), (720, 220)], width=56)
    body += p.cast.Pest(10001, 420, 250, 0.5) + Burst(420, 150, 30, "#FFFFFF", 8)
    for x, y in ((350, 110), (400, 80), (470, 96), (520, 130)):
        body += p.art.Battle("coin_0", x, y, 34)
    body += p.cast.Toy(3, 200, 170, 0.6) + p.Slot(200, 176, 0.7)
    body += (f'<rect x="600" y="24" width="40" height="248" rx="20" fill="{INK}"/>'
             f'<rect x="606" y="30" width="28" height="236" rx="14" fill="{GOLD}"/>'
             f'<rect x="610" y="36" width="8" height="200" rx="4" fill="#FFFFFF" opacity=".5"/>')
    body += p.Icon("coin", 620, 30, 56) + Arrow(560, 200, 560, 70, 0, GREEN, 8)
    return body


def Page1181(p):
    body = f'<rect width="{W}" height="{H}" fill="#FFE0C2"/>' + Glow(220, 150, 150, "#FFFFFF", 0.6)
    box = (f'<g transform="translate(220 160) rotate(-12)"><rect x="-60" y="-80" width="120" height="150" rx="14" '
           f'fill="#FF5D73" stroke="{INK}" stroke-width="5"/><rect x="-44" y="-60" width="88" height="100" rx="8" '
           f'fill="#FFF4DC" stroke="{INK}" stroke-width="4"/>'
           f'<path d="M-20 -80L-30 -140M10 -80L18 -150" stroke="{INK}" stroke-width="14" stroke-linecap="round"/>'
           f'<path d="M-20 -80L-30 -140M10 -80L18 -150" stroke="#E8CFA0" stroke-width="8" stroke-linecap="round"/>'
           + Star(0, -10, 26, GOLD) + '</g>')
    body += box
    for i, (icon, x, y) in enumerate((("jewel", 470, 80), ("coin", 590, 110), ("ticket_gacha", 470, 210),
                                      ("stamina", 590, 226))):
        body += p.Icon(icon, x, y, 80)
    body += Sparkle(530, 160, 16) + Sparkle(380, 60, 12) + Sparkle(360, 250, 10)
    return body


def Page1191(p):
    body = f'<rect width="{W}" height="{H}" fill="#FFF4DC"/>'
    stops = "".join(f'<stop offset="{i / 4:g}" stop-color="{c}"/>' for i, c in
                    enumerate(("#FF7BA6", "#FFC933", "#6CC24A", "#55B5F0", "#8F7BEA")))
    body += (f'<defs><linearGradient id="six" x1="0" y1="0" x2="1" y2="1">{stops}</linearGradient></defs>'
             f'<rect x="40" y="40" width="190" height="190" rx="30" fill="url(#six)" stroke="{INK}" stroke-width="5"/>'
             f'<rect x="54" y="54" width="162" height="162" rx="22" fill="#FFF4DC"/>')
    body += p.cast.Toy(31, 135, 210, 0.85)
    body += "".join(Star(62 + i * 29, 260, 14) for i in range(6))
    for i, tower in enumerate((1, 2, 3, 4)):
        x = 330 + i * 90
        body += p.cast.Toy(tower, x, 220, 0.55) + Arrow(x, 110, x, 60, 0, RED, 8)
    body += Glow(460, 150, 220, "#FFF27A", 0.25)
    return body


def Page1201(p):
    body = p.Field(("#BFE8FF", "#AEDFFA")) + Road([(-40, 240), (720, 240)], width=48, fill="#FFFFFF",
                                                 edge="#D6EEF8", dash="#A9D3E8")
    for i, enemy in enumerate((8, 7, 6)):
        x = 60 + i * 84
        body += (Box(x - 36, 24, 72, 72, "#D8E4F2", 14, 4) + p.cast.Pest(enemy, x, 86, 0.42)
                 + (f'<rect x="{x - 40}" y="20" width="80" height="80" rx="18" fill="none" stroke="{GOLD}" '
                    f'stroke-width="6"/>' if i == 0 else ""))
    body += Hand(74, 78, 0.55, -10, pressed=True)
    body += Panel(300, 24, 360, 248)
    body += p.cast.Pest(8, 400, 200, 0.9)
    shield = (f'<path d="M560 60L600 74V110Q600 140 560 156Q520 140 520 110V74Z" fill="#9AA8C4" stroke="{INK}" '
              f'stroke-width="5" stroke-linejoin="round"/><path d="M560 76V140" stroke="#FFFFFF" stroke-width="5" '
              f'opacity=".6"/>')
    body += shield + Text(620, 124, "!", 40, RED, "#FFFFFF", 3)
    body += (f'<path d="M520 214H600" stroke="{INK}" stroke-width="14" stroke-linecap="round"/>'
             f'<path d="M520 214H600" stroke="#DCD6D1" stroke-width="7" stroke-linecap="round"/>'
             f'<path d="M520 196H580M520 232H570" stroke="{INK}" stroke-width="5" stroke-linecap="round" '
             f'opacity=".5"/>' + p.Clock(620, 214, 40))
    return body


PAGES = {11: Page11, 12: Page12, 13: Page13, 21: Page21, 22: Page22, 23: Page23, 31: Page31, 32: Page32,
         1021: Page1021, 1031: Page1031, 1041: Page1041, 1051: Page1051, 1061: Page1061, 1062: Page1062,
         1071: Page1071, 1081: Page1081, 1091: Page1091, 1101: Page1101, 1111: Page1111, 1121: Page1121,
         1131: Page1131, 1141: Page1141, 1151: Page1151, 1161: Page1161, 1171: Page1171, 1181: Page1181,
         1191: Page1191, 1201: Page1201}


def generate(content, out):
    page = Page(content)
    for row in content.table("user_help"):
        image = row["help_image"]
        if image not in PAGES:
            raise ValueError(f"user_help.json page {row['id']} shows help_image {image}, which no drawing makes")
    for image, draw in sorted(PAGES.items()):
        out.write(f"Art/UserHelpImageAtlas/user_help_{image}.svg",
                  Svg(W, H, Framed(W, H, draw(page), radius=16), scale=1.5))
