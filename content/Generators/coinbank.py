"""The coin bank's boost state, one picture for each state and language:
Art/CoinBank/boost_on_<lang>.svg (a boost runs: gold, with the word for doubled) and boost_off_<lang>.svg (none runs:
cream, with the word for starting one). The boost item's piggy stands at the left of each.
"""

import re

from _labels import INK, LANGS, Lettered

W, H = 224, 72


def Label(x, y, words, lang, size, fill, outline, width):
    # A rough measure (CJK glyphs about a square, Latin ones a little over half of one): a long label is set smaller.
    wide = sum(1.0 if ord(c) > 0x2E80 else 0.62 for c in words) * size
    if wide > width:
        size = round(size * width / wide, 1)
    return Lettered(x, y, words, lang, size, fill, outline)


def Piggy(content):
    text = content.read("Art/Icons/boost.svg")
    body = re.sub(r"^.*?<svg[^>]*>", "", text, flags=re.S).rsplit("</svg>", 1)[0]
    body = re.sub(r"<!--.*?-->", "", body, flags=re.S)
    body = re.sub(r'id="([^"]+)"', lambda m: f'id="piggy_{m.group(1)}"', body)
    body = re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#piggy_{m.group(1)})", body)
    return f'<svg x="4" y="2" width="68" height="68" viewBox="0 0 96 96">{body}</svg>'


def State(content, lang, on):
    face, lip, ink, outline = ("#FFC933", "#E5961B", "#fff", 6) if on else ("#FFF4DC", "#E8CFA0", INK, 0)
    words = content.text("bank_boost_on" if on else "bank_boost_off", lang)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {W} {H}">'
            f'<rect x="3" y="9" width="{W - 6}" height="{H - 12}" rx="24" fill="{lip}" stroke="{INK}" stroke-width="5"/>'
            f'<rect x="3" y="3" width="{W - 6}" height="{H - 14}" rx="24" fill="{face}" stroke="{INK}" stroke-width="5"/>'
            f'<rect x="22" y="10" width="{W - 44}" height="10" rx="5" fill="#fff" opacity=".45"/>'
            f'{Piggy(content)}'
            f'{Label(144, 44, words, lang, 26, ink, outline, 136)}'
            f'</svg>')


def generate(content, out):
    for lang in LANGS:
        out.write(f"Art/CoinBank/boost_on_{lang}.svg", State(content, lang, True))
        out.write(f"Art/CoinBank/boost_off_{lang}.svg", State(content, lang, False))
