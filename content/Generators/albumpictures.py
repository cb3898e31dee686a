"""The album's pictures and the tower view's backgrounds.

- Local/Album/album_<id>.png for every row of Tables/album.json, and its thumbnail AlbumThumbAtlas/album_thumb_<id>
  (a square of the picture, so landscape and portrait pictures line up in the list). A picture is
  landscape, 1280 x 720, unless it is named in PORTRAIT; the album page shows each in the area of its shape.
- Local/TowerViewBackGround/view_mode_bg_<id>.png for every row of Tables/view_mode_bg.json, and its thumbnail
  ViewModeBackgroundThumbAtlas/view_mode_bg_thumb_<id> (the whole backdrop, small). A backdrop has no cast of its own:
  the player's toys stand on it, so it is washed a little paler than a talk's place.

An album row or a background without a drawing here fails the build.
"""

from _picturekit import CREAM, GOLD, PINK, Cast, Glow, Sparkle, Star, Svg
from _places import W, H, Meadow, NightSky, Picnic, PillowFort, Playroom, ToyShop, Cloud, Inked

PORTRAIT = {104}
THUMB = 144
VIEW_THUMB = (192, 108)


def _Row(cast, towers, y, x0, x1, k, looks=None):
    looks = looks or {}
    step = (x1 - x0) / max(1, len(towers) - 1)
    return "".join(cast.Toy(t, x0 + i * step, y + (i % 2) * 6, k, **looks.get(t, {})) for i, t in enumerate(towers))


def _Album101(cast):
    """The picnic spread: the four leads at the blanket."""
    return Picnic() + _Row(cast, (4, 1, 2, 3), 700, 260, 820, 1.8,
                           {1: {"mouth": "open"}, 2: {"eyes": "happy"}, 3: {"mouth": "grin"}})


def _Album102(cast):
    """The Sock Brigade runs off with the basket, Bramblenut in pursuit."""
    return (Picnic() + cast.Pest(4, 880, 640, 1.5, True) + cast.Pest(4, 1010, 600, 1.3, True)
            + cast.Pest(10001, 1130, 690, 1.35, True)
            + cast.Toy(4, 560, 690, 1.5, brows="bold", mouth="open") + cast.Toy(1, 360, 680, 1.4, mouth="oh")
            + cast.Toy(3, 200, 690, 1.4, mouth="oh"))


def _Album103(cast):
    """After the picnic: a sleepy sunset on the blanket."""
    dusk = (f'<rect width="{W}" height="{H}" fill="#FF9D5C" opacity=".28"/>'
            + Glow(640, 300, 500, "#FFD08A", 0.35))
    return (Picnic() + dusk + _Row(cast, (2, 1, 3, 4), 690, 300, 780, 1.45,
                                   {t: {"eyes": "sleepy"} for t in (1, 2, 3, 4)})
            + cast.Toy(17, 980, 690, 1.3, eyes="sleepy"))


def _Album104(cast):
    """Portrait: Pomberlyn's kite, high over the meadow."""
    sky = ('<rect width="720" height="1280" fill="#BFE8FF"/>' + Cloud(160, 300, 1.0) + Cloud(560, 520, 0.8)
           + Cloud(260, 760, 0.7)
           + Inked('<path d="M0 960Q200 900 360 940T720 920V1280H0Z" fill="#8ED06A"/>')
           + Inked('<path d="M0 1060Q240 1020 480 1050T720 1040V1280H0Z" fill="#A5DB72"/>'))
    string = '<path d="M320 1090Q420 700 470 300" fill="none" stroke="#4A2C2A" stroke-width="3"/>'
    kite = Inked('<path d="M470 130L560 250L470 330L380 250Z" fill="#FF7BA6"/>'
                '<path d="M470 130V330M380 250H560" fill="none" stroke="#FFF4DC" stroke-width="5"/>'
                '<path d="M470 330Q440 400 490 460Q450 520 500 580" fill="none" stroke-width="3"/>')
    bows = "".join(f'<g transform="translate({x} {y}) rotate({t})">' + Inked(
        f'<path d="M0 0L-16 -10V10ZM0 0L16 -10V10Z" fill="{c}"/>', 3) + '</g>'
        for x, y, t, c in ((478, 400, 20, GOLD), (474, 490, -10, "#55B5F0"), (494, 570, 15, GOLD)))
    return (sky + string + kite + bows + cast.Toy(2, 300, 1130, 1.6, eyes="happy", mouth="open")
            + cast.Toy(1, 500, 1150, 1.3, mouth="open"))


def _Album201(cast):
    """Building the pillow fort."""
    return PillowFort() + _Row(cast, (3, 4, 1, 2), 690, 260, 760, 1.45, {1: {"mouth": "open"}})


def _Album202(cast):
    """The snowball fight with the Shadow Puffs."""
    balls = "".join(Inked(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#FFFFFF"/>', 3)
                    + f'<path d="M{x - r * 3} {y + 6}H{x - r - 6}" stroke="#FFFFFF" stroke-width="5" '
                      f'stroke-linecap="round" opacity=".7"/>' for x, y, r in ((700, 430, 16), (820, 380, 14)))
    return (PillowFort() + cast.Pest(15, 930, 650, 1.5, True) + cast.Pest(15, 1120, 680, 1.4, True)
            + cast.Toy(4, 300, 690, 1.5, mouth="grin") + cast.Toy(1, 500, 680, 1.5, mouth="open") + balls
            + Sparkle(960, 500, 18))


def _Album203(cast):
    """Cocoa in the fort, late at night."""
    mugs = "".join(Inked(f'<path d="M{x - 18} {y - 40}H{x + 18}L{x + 14} {y}H{x - 14}Z" fill="{c}"/>'
                        f'<path d="M{x + 16} {y - 32}Q{x + 32} {y - 26} {x + 14} {y - 10}" fill="none"/>', 3.5)
                   + f'<path d="M{x - 6} {y - 50}Q{x - 12} {y - 62} {x - 4} {y - 74}M{x + 6} {y - 50}Q{x} {y - 62} '
                     f'{x + 8} {y - 74}" fill="none" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round" '
                     f'opacity=".8"/>' for x, y, c in ((420, 700, PINK), (760, 700, "#55B5F0")))
    glow = Glow(560, 520, 260, "#FFE98A", 0.3)
    return (PillowFort() + glow + _Row(cast, (1, 2, 3, 4), 680, 330, 790, 1.4,
                                       {1: {"eyes": "happy"}, 2: {"eyes": "sleepy"}, 3: {"eyes": "happy"}})
            + mugs)


def _Album301(cast, towers):
    """Everyone in the playroom: every toy of the table, in three rows."""
    rows = [towers[i::3] for i in range(3)]
    body = Playroom()
    for row, (y, k) in zip(rows, ((480, 0.95), (595, 1.05), (712, 1.15))):
        margin = 110 if y < 600 else 70
        body += _Row(cast, row, y, margin, W - margin, k)
    return body + Star(180, 80, 22) + Star(1100, 70, 18) + Sparkle(640, 60, 16)


def _Wash(body, width, height, colour=CREAM, amount=0.22):
    return body + f'<rect width="{width}" height="{height}" fill="{colour}" opacity="{amount:g}"/>'


def _Thumb(body, width, height, size):
    """A square of the picture, shrunk to `size`, with the list's rounded corners: the middle of a landscape picture,
    the foot of a portrait one, where its cast stands."""
    side = min(width, height)
    k = size / side
    x, y = (width - side) / 2, height - side
    return Svg(size, size, f'<clipPath id="cut"><rect width="{size}" height="{size}" rx="12"/></clipPath>'
                           f'<g clip-path="url(#cut)"><g transform="scale({k:g}) translate({-x:g} {-y:g})">{body}</g>'
                           f'</g>', scale=1.5)


BACKDROPS = {1: Playroom, 2: Meadow, 3: NightSky, 4: ToyShop}
# A night stays dark: a cream wash would only grey it.
WASH = {3: 0.08}


def generate(content, out):
    cast = Cast(content)
    towers = [row["id"] for row in content.table("tower")]
    drawings = {101: _Album101, 102: _Album102, 103: _Album103, 104: _Album104, 201: _Album201, 202: _Album202,
                203: _Album203, 301: lambda c: _Album301(c, towers)}
    for row in content.table("album"):
        album = row["id"]
        if album not in drawings:
            raise ValueError(f"album.json has album {album}, which no drawing makes")
        width, height = (720, 1280) if album in PORTRAIT else (W, H)
        body = drawings[album](cast)
        out.write(f"Pictures/Local/Album/album_{album}.svg", Svg(width, height, body))
        out.write(f"Art/AlbumThumbAtlas/album_thumb_{album}.svg", _Thumb(body, width, height, THUMB))
    for row in content.table("view_mode_bg"):
        backdrop = row["id"]
        if backdrop not in BACKDROPS:
            raise ValueError(f"view_mode_bg.json has background {backdrop}, which no drawing makes")
        body = _Wash(BACKDROPS[backdrop](), W, H, amount=WASH.get(backdrop, 0.22))
        out.write(f"Pictures/Local/TowerViewBackGround/view_mode_bg_{backdrop}.svg", Svg(W, H, body))
        tw, th = VIEW_THUMB
        out.write(f"Art/ViewModeBackgroundThumbAtlas/view_mode_bg_thumb_{backdrop}.svg",
                  Svg(tw, th, f'<clipPath id="cut"><rect width="{tw}" height="{th}" rx="10"/></clipPath>'
                              f'<g clip-path="url(#cut)"><g transform="scale({tw / W:g})">{body}</g></g>', scale=1.5))
