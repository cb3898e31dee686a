"""What the generators that letter pictures in each language share: the languages, the font each is set in, and a
label drawn in that font, with an ink outline beneath it where one is asked for."""

from xml.sax.saxutils import escape

INK = "#4A2C2A"
LANGS = ["ja", "en", "zh_hant"]
FONTS = {"ja": "'M PLUS 2'", "en": "'M PLUS 2'", "zh_hant": "'Noto Sans CJK TC'"}


def Lettered(x, y, words, lang, size, fill, outline, anchor="middle"):
    """`words` at (x, y) in the language's font, heavy, at `size`; an outline of that width is the same text stroked
    beneath in ink."""
    font = f'font-family="{FONTS[lang]},sans-serif" font-weight="800" font-size="{size}" text-anchor="{anchor}"'
    words = escape(words)
    under = ""
    if outline:
        under = (f'<text x="{x}" y="{y}" {font} fill="{INK}" stroke="{INK}" stroke-width="{outline}" '
                 f'stroke-linejoin="round">{words}</text>')
    return under + f'<text x="{x}" y="{y}" {font} fill="{fill}">{words}</text>'
