"""The gacha's title plates, one for each series and language: Art/GachaTitle/gacha_title_<id>_<lang>.svg.

A plate is a ribbon banner with the series' name (the text "gacha_<id>") written on it. Traditional Chinese reads the
English plate for series 1 to 99 but 15 and 17, so only the plates that are shown are drawn."""

from xml.sax.saxutils import escape

INK = "#4A2C2A"
# Banner colours, by series id, round again for later ones: ribbon, its shade.
COLOURS = [("#8F7BEA", "#6E58CF"), ("#FF7BA6", "#D14D7E"), ("#55B5F0", "#2F86C4"), ("#6CC24A", "#479632"),
           ("#FFC933", "#E5961B"), ("#8F7BEA", "#6E58CF")]
# Quoted, with a fallback: unquoted, a family name with a word that starts with a digit is no name at all.
FONTS = {"ja": "'M PLUS 2', sans-serif", "en": "'M PLUS 2', sans-serif", "zh_hant": "'Noto Sans CJK TC', sans-serif"}


def _OwnChinese(series_id):
    return series_id in (15, 17) or series_id < 1 or series_id > 99


def _Plate(name, series_id, lang):
    ribbon, shade = COLOURS[series_id % len(COLOURS)]
    size = 54 if len(name) <= 8 else 44 if len(name) <= 14 else 34
    return f'''<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 560 140">
  <!-- The title plate of gacha series {series_id}. -->
  <path d="M20 44 L-0 30 L14 70 L0 112 L64 104 V44 Z" fill="{shade}" stroke="{INK}" stroke-width="5" stroke-linejoin="round" transform="translate(8 0)"/>
  <path d="M532 44 L560 30 L546 70 L560 112 L496 104 V44 Z" fill="{shade}" stroke="{INK}" stroke-width="5" stroke-linejoin="round" transform="translate(-8 0)"/>
  <rect x="48" y="20" width="464" height="92" rx="24" fill="{ribbon}" stroke="{INK}" stroke-width="5"/>
  <rect x="62" y="28" width="436" height="22" rx="11" fill="#fff" opacity=".35"/>
  <g fill="#FFF4DC" opacity=".9"><circle cx="80" cy="92" r="5"/><circle cx="480" cy="92" r="5"/></g>
  <text x="280" y="{66 + size * 0.36:.0f}" text-anchor="middle" font-family="{FONTS[lang]}" font-weight="800" font-size="{size}"
        fill="#FFFFFF" stroke="{INK}" stroke-width="8" stroke-linejoin="round" paint-order="stroke">{escape(name)}</text>
</svg>
'''


def generate(content, out):
    ids = [0] + [row["id"] for row in content.table("gacha_series")]
    for series_id in ids:
        for lang in ("ja", "en", "zh_hant"):
            if lang == "zh_hant" and not _OwnChinese(series_id):
                continue
            name = content.text(f"gacha_{series_id}", lang)
            out.write(f"Art/GachaTitle/gacha_title_{series_id:02d}_{lang}.svg", _Plate(name, series_id, lang))
