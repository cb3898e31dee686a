"""The talks' pictures: TalkImageAtlas/talk_<n>, the place a talk happens in, with the cast who are there.

Every `bg_image` of Tables/talk.json must be a place of _places (the build fails otherwise). A picture is its place's
1280 x 720 scene scaled to the talk popup's 976 x 416 frame, cut to the band that holds the floor and the cast.
"""

from _picturekit import Cast, Mirabel, Sparkle, Svg
from _places import PLACES, H, W

WIDTH, HEIGHT = 976, 416
K = WIDTH / W
BAND = HEIGHT / K  # how much of the scene's height shows


def _Leads(cast, xs, y=672, k=1.45, looks=None):
    looks = looks or {}
    order = (4, 1, 2, 3)
    return "".join(cast.Toy(tower, x, y + (i % 2) * 8, k, **looks.get(tower, {}))
                   for i, (tower, x) in enumerate(zip(order, xs)))


def _Cast(cast, place):
    """Who stands in each place, in the order drawn (back to front)."""
    if place == 1:  # bedroom at night: waking up, something under the bed
        return (cast.Pest(1, 1100, 650, 1.6, flip=True)
                + _Leads(cast, (250, 430, 610, 790), looks={1: {"mouth": "oh", "eyes": "sleepy"},
                                                            2: {"mouth": "oh"}}))
    if place == 2:  # the meadow: the first wave pushed back, a spell offered
        sparkles = "".join(Sparkle(x, y, r) for x, y, r in ((880, 400, 18), (930, 350, 11), (840, 340, 10),
                                                              (960, 430, 9)))
        return (cast.Pest(1, 1160, 570, 1.4, flip=True)
                + _Leads(cast, (300, 480, 720, 900), looks={1: {"mouth": "open"}, 2: {"eyes": "happy"}})
                + sparkles)
    if place == 3:
        return (cast.Pest(5, 1120, 650, 1.6, True)
                + _Leads(cast, (330, 510, 690, 870), looks={1: {"mouth": "open"}}))
    if place == 4:  # the bath: slippery suds, tough drain snails
        return (cast.Toy(3, 420, 672, 1.45) + cast.Toy(4, 610, 680, 1.45)
                + cast.Pest(7, 860, 650, 1.6, True) + cast.Pest(8, 1090, 680, 1.6, True))
    if place == 5:
        return _Leads(cast, (330, 510, 690, 870)) + cast.Pest(9, 1110, 680, 1.6, True)
    if place == 6:  # the attic: dark and a little spooky
        return (cast.Pest(14, 1010, 660, 1.6, True)
                + cast.Toy(2, 520, 680, 1.45, mouth="oh") + cast.Toy(1, 720, 672, 1.45))
    if place == 7:
        return (cast.Pest(15, 1090, 620, 1.6, True)
                + _Leads(cast, (300, 480, 660, 840), y=650))
    if place == 8:  # the toy shop: new friends
        return (cast.Toy(16, 400, 590, 1.2) + cast.Toy(22, 1090, 610, 1.2)
                + _Leads(cast, (250, 560, 740, 920), y=680, looks={1: {"mouth": "open"}}))
    if place == 9:  # the fair: Mirabel welcomes everyone
        return (Mirabel(640, 650, 1.3) + cast.Toy(4, 330, 680, 1.45)
                + cast.Toy(1, 950, 672, 1.45, mouth="open"))
    if place == 10:  # the picnic: the Sock Brigade comes for the snacks
        return (_Leads(cast, (230, 400, 570, 740), y=680, looks={3: {"mouth": "oh"}})
                + cast.Pest(4, 930, 680, 1.5, True) + cast.Pest(10001, 1120, 700, 1.35, True))
    if place == 11:  # the pillow fort: a snowball fight with the sleepless shade
        return (cast.Pest(15, 880, 660, 1.5, True) + cast.Pest(106, 1110, 700, 1.4, True)
                + cast.Toy(4, 300, 680, 1.45, mouth="grin") + cast.Toy(1, 480, 672, 1.45, mouth="open")
                + cast.Toy(3, 660, 680, 1.45))
    return ""


def Scene(cast, place):
    return PLACES[place]() + _Cast(cast, place)


def generate(content, out):
    wanted = sorted({row["bg_image"] for row in content.table("talk")})
    unknown = [n for n in wanted if n not in PLACES]
    if unknown:
        raise ValueError(f"talk.json shows bg_image {unknown}, which no place draws")
    cast = Cast(content)
    top = H - BAND - 16
    for place in sorted(PLACES):
        body = f'<g transform="scale({K:g}) translate(0 {-top:g})">{Scene(cast, place)}</g>'
        out.write(f"Art/TalkImageAtlas/talk_{place}.svg", Svg(WIDTH, HEIGHT, body, scale=1.5))
