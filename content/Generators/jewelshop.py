"""The jewel shop's drawings, composed of the shared icons.

- Art/Shop/product_<N>.svg: the 21 product pictures of the jewel shop's rows (heaps of jewels by size, the monthly
  and period products on a calendar, the coupon and medal packs, the awakening pack, the one-time welcome pack and
  the monthly pass).
- Art/Shop/first_bonus_<off|on>_<lang>.svg: the first-purchase bonus banner, before the first purchase and after it,
  with its words in each language.
"""

import re
from xml.sax.saxutils import escape

INK = "#4A2C2A"
LANGS = ["ja", "en", "zh_hant"]
FONTS = {"ja": "'M PLUS 2'", "en": "'M PLUS 2'", "zh_hant": "'Noto Sans CJK TC'"}
_count = [0]


def Nested(content, path, x, y, size, view="0 0 96 96", height=None):
    """A drawing of another atlas placed inside this one; its ids are made its own."""
    _count[0] += 1
    tag = f"n{_count[0]}"
    text = content.read(path)
    body = re.sub(r"^.*?<svg[^>]*>", "", text, flags=re.S).rsplit("</svg>", 1)[0]
    body = re.sub(r"<!--.*?-->", "", body, flags=re.S)
    body = re.sub(r'id="([^"]+)"', lambda m: f'id="{tag}_{m.group(1)}"', body)
    body = re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{tag}_{m.group(1)})", body)
    body = re.sub(r'href="#(c\d+)"', lambda m: f'href="#{tag}_{m.group(1)}"', body)
    h = size if height is None else height
    return f'<svg x="{x}" y="{y}" width="{size}" height="{h}" viewBox="{view}">{body}</svg>'


def Icon(content, name, x, y, size):
    return Nested(content, f"Art/Icons/{name}.svg", x, y, size)


def Picture(body, note):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 120 120" data-scale="1.2">\n'
            f'  <!-- {note} -->\n'
            f'  <ellipse cx="60" cy="106" rx="40" ry="8" fill="{INK}" opacity="0.18"/>\n{body}\n</svg>\n')


def Heap(content, count):
    """Jewels heaped from the ground up, bought ones in front."""
    spots = {
        1: [(30, 28, 64)],
        2: [(14, 34, 56), (50, 30, 60)],
        3: [(8, 46, 50), (62, 46, 50), (32, 18, 58)],
        5: [(4, 56, 44), (38, 60, 44), (72, 56, 44), (20, 26, 46), (54, 22, 48)],
        7: [(0, 64, 40), (28, 68, 40), (56, 68, 40), (82, 64, 38), (14, 38, 42), (48, 34, 44), (34, 4, 48)],
    }[count]
    parts = []
    for i, (x, y, size) in enumerate(reversed(spots)):
        parts.append(Icon(content, "jewel_paid" if i % 2 else "jewel", x, y, size))
    return "".join(parts)


def Sparkle(x, y, r):
    return (f'<path d="M{x} {y - r}Q{x + r * 0.2} {y - r * 0.2} {x + r} {y}Q{x + r * 0.2} {y + r * 0.2} {x} {y + r}'
            f'Q{x - r * 0.2} {y + r * 0.2} {x - r} {y}Q{x - r * 0.2} {y - r * 0.2} {x} {y - r}Z" fill="#fff" '
            f'stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>')


def Ribbon():
    return (f'<path d="M8 22L38 8L30 30Z" fill="#FF5D73" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
            f'<path d="M112 22L82 8L90 30Z" fill="#FF5D73" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')


def Products(content):
    icon = lambda name, x, y, size: Icon(content, name, x, y, size)
    calendar = icon("calendar", 4, 14, 84)
    coupon = lambda x, y, size: icon("coupon", x, y, size)
    return {
        0: ("One jewel.", Heap(content, 1)),
        1: ("Two jewels.", Heap(content, 2)),
        2: ("Three jewels.", Heap(content, 3) + Sparkle(100, 22, 9)),
        3: ("A heap of jewels.", Heap(content, 5) + Sparkle(104, 18, 10)),
        4: ("A mountain of jewels.", Heap(content, 7) + Sparkle(102, 14, 11) + Sparkle(14, 30, 8)),
        5: ("A month's jewels: a jewel on the calendar.", calendar + icon("jewel", 58, 56, 56)),
        6: ("Stamina every day: a bolt on the calendar.", calendar + icon("stamina", 58, 54, 58)),
        7: ("Jewels every day: two jewels on the calendar.",
            calendar + icon("jewel", 46, 62, 46) + icon("jewel_paid", 72, 50, 46)),
        8: ("A large lead coupon pack.", coupon(4, 10, 78) + coupon(38, 40, 78)),
        9: ("A large friend coupon pack.", coupon(4, 10, 78) + icon("tower_medal", 50, 50, 64)),
        10: ("Two tower medals.", icon("tower_medal", 4, 30, 66) + icon("tower_medal", 50, 30, 66)),
        11: ("Three tower medals.",
             icon("tower_medal", 0, 40, 58) + icon("tower_medal", 62, 40, 58) + icon("tower_medal", 30, 8, 62)),
        12: ("The awakening pack: the four keepsakes.",
             icon("awake_wimbleroot", 6, 8, 54) + icon("awake_cheddowick", 60, 8, 54)
             + icon("awake_pomberlyn", 6, 54, 54) + icon("awake_bramblenut", 60, 54, 54)),
        13: ("The welcome pack: a jewel with a ribbon.",
             Ribbon() + icon("present", 14, 30, 92) + icon("jewel", 66, 4, 46)),
        14: ("A gacha ticket with a coupon.", icon("ticket_gacha", 6, 14, 76) + coupon(44, 44, 70)),
        15: ("A small lead coupon pack.", coupon(18, 22, 84)),
        16: ("The monthly pass.", Nested(content, "Art/Widgets/monthly_pass.svg", 4, 28, 112, "0 0 96 48", 56)
             + Sparkle(20, 22, 10) + Sparkle(100, 94, 9)),
        17: ("A small friend coupon pack.", coupon(8, 22, 76) + icon("tower_medal", 64, 56, 48)),
        18: ("A small mixed pack: a coupon and a ticket.", coupon(4, 18, 74) + icon("ticket_constant", 54, 50, 58)),
        19: ("A mixed pack: a coupon, a ticket and a jewel.",
             coupon(2, 14, 70) + icon("ticket_constant", 52, 46, 60) + icon("jewel", 62, 4, 44)),
        20: ("A big mixed pack: coupons, tickets and jewels.",
             coupon(0, 4, 62) + coupon(20, 46, 62) + icon("ticket_constant", 62, 50, 56)
             + icon("jewel_paid", 68, 6, 44)),
    }


def Text(x, y, words, lang, size, width):
    wide = sum(1.0 if ord(c) > 0x2E80 else 0.6 for c in words) * size
    if wide > width:
        size = round(size * width / wide, 1)
    font = f'font-family="{FONTS[lang]},sans-serif" font-weight="800" font-size="{size}" text-anchor="middle"'
    words = escape(words)
    return (f'<text x="{x}" y="{y}" {font} fill="{INK}" stroke="{INK}" stroke-width="5" stroke-linejoin="round">'
            f'{words}</text><text x="{x}" y="{y}" {font} fill="#fff">{words}</text>')


def Banner(content, lang, on):
    face, shade = ("#6CC24A", "#479632") if on else ("#FF7BA6", "#D14D7E")
    words = content.text("jewel_shop_first_bonus_banner_on" if on else "jewel_shop_first_bonus_banner_off", lang)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 300 72">\n'
            f'  <!-- The first-purchase bonus banner, {"after" if on else "before"} the first purchase. -->\n'
            f'  <rect x="3" y="3" width="294" height="66" rx="20" fill="{shade}" stroke="{INK}" stroke-width="4"/>\n'
            f'  <rect x="5" y="5" width="290" height="54" rx="18" fill="{face}"/>\n'
            f'  <rect x="20" y="10" width="260" height="12" rx="6" fill="#fff" opacity="0.38"/>\n'
            f'  {Icon(content, "present", 6, 8, 56)}\n'
            f'  {Text(176, 45, words, lang, 26, 220)}\n'
            f'</svg>\n')


def generate(content, out):
    for number, (note, body) in Products(content).items():
        out.write(f"Art/Shop/product_{number}.svg", Picture(body, note))
    for lang in LANGS:
        for on in (False, True):
            out.write(f"Art/Shop/first_bonus_{'on' if on else 'off'}_{lang}.svg", Banner(content, lang, on))
