"""The home side's drawings that carry words or are composed of shared parts.

- Art/MainMenu/tab_<page>_<on|off>_<lang>.svg: each tab of the bottom bar, chosen (gold, 24 units taller) and idle
  (cream), with the page's icon and its name in each language; the tabs stand on the screen's bottom edge.
- Art/Home/tv_none.svg, tv_event_<lang>.svg and tv_shop_<lang>.svg: what the home page's television shows with no
  event, while a theme event runs, and while only its shop is open.
- Art/ThemeEventButtonAtlas/button_event_<NN>_<lang>.svg and Art/ThemeEventLogoAtlas/event_logo_<NN>_<lang>.svg: the
  theme event's entry button and logo, for every event type of the table, with the event's name.
- Pictures/Home/room.svg: the play room behind the home page.
"""

import re

from _labels import INK, LANGS, Lettered

TABS = [("home", "home"), ("towers", "towers"), ("world", "world"), ("gacha", "capsule"), ("menu", "menu")]
TAB_W, TAB_H, TAB_RISE = 196, 90, 24


def Text(x, y, words, lang, size, fill="#fff", outline=None, anchor="middle", width=None):
    """A label; an outline is drawn as the same text stroked beneath. `width` shrinks a long label to fit."""
    if width is not None:
        # A rough measure: CJK glyphs are about a square, Latin ones a little over half of one (bold and outlined
        # text runs a little wider). The renderer ignores squeezed text lengths, so a long label is set smaller.
        wide = sum(1.0 if ord(c) > 0x2E80 else 0.62 for c in words) * size
        if wide > width:
            scale = width / wide
            size = round(size * scale, 1)
            if outline:
                outline = round(outline * max(scale, 0.6), 1)
    return Lettered(x, y, words, lang, size, fill, outline, anchor)


def Icon(content, name, x, y, size):
    """An icon of the Icons atlas, placed as a nested drawing; its ids are made its own."""
    text = content.read(f"Art/Icons/{name}.svg")
    body = re.sub(r"^.*?<svg[^>]*>", "", text, flags=re.S).rsplit("</svg>", 1)[0]
    body = re.sub(r"<!--.*?-->", "", body, flags=re.S)
    body = re.sub(r'id="([^"]+)"', lambda m: f'id="{name}_{m.group(1)}"', body)
    body = re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{name}_{m.group(1)})", body)
    return f'<svg x="{x}" y="{y}" width="{size}" height="{size}" viewBox="0 0 96 96">{body}</svg>'


def Tab(content, page, icon, lang, chosen):
    h = TAB_H + (TAB_RISE if chosen else 0)
    face, lip = ("#FFC933", "#E5961B") if chosen else ("#FFF4DC", "#E8CFA0")
    label = content.text(f"home_tab_{page}", lang)
    # The tab stands on the screen's bottom edge: rounded above, cut straight below (its outline runs off the edge).
    mid = h // 2 - 2
    words = (Text(116, mid + 11, label, lang, 30, "#fff", 7.5, width=128) if chosen
             else Text(116, mid + 10, label, lang, 26, INK, width=128))
    def Top(inset, bottom):
        r = 18 - inset
        return (f'M{2 + inset} {bottom}V{2 + inset + r}Q{2 + inset} {2 + inset} {2 + inset + r} {2 + inset}'
                f'H{TAB_W - 2 - inset - r}Q{TAB_W - 2 - inset} {2 + inset} {TAB_W - 2 - inset} {2 + inset + r}'
                f'V{bottom}Z')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {TAB_W} {h}">'
            f'<path d="{Top(0, h + 4)}" fill="{lip}" stroke="{INK}" stroke-width="4"/>'
            f'<path d="{Top(2, h - 8)}" fill="{face}"/>'
            f'<rect x="14" y="9" width="{TAB_W - 28}" height="16" rx="8" fill="#fff" opacity=".38"/>'
            f'{Icon(content, icon, 6, mid - 24, 48)}{words}</svg>')


def Star(x, y, scale):
    return (f'<path transform="translate({x} {y}) scale({scale})" d="M0 -13L4 -5.5L12.4 -4L6.4 2.1L7.6 10.5L0 6.8'
            f'L-7.6 10.5L-6.4 2.1L-12.4 -4L-4 -5.5Z" fill="#FFC933" stroke="{INK}" stroke-width="3" '
            f'stroke-linejoin="round"/>')


def Tv(body, ground):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 220 187">'
            f'<rect x="2" y="2" width="216" height="183" rx="22" fill="{ground}" stroke="{INK}" stroke-width="4"/>'
            f'{body}</svg>')


def TvNone():
    # A sleepy test card: soft stripes and a moon.
    stripes = "".join(f'<rect x="{14 + i * 27}" y="30" width="25" height="100" fill="{c}"/>'
                      for i, c in enumerate(["#FFF4DC", "#FFE27A", "#9ADCFA", "#8ADB5E", "#FF9DBD", "#C9B8FF",
                                             "#FFC48A"]))
    return Tv(f'<clipPath id="tvclip"><rect x="6" y="6" width="208" height="175" rx="18"/></clipPath>'
              f'<g clip-path="url(#tvclip)">{stripes}<rect x="6" y="130" width="208" height="51" fill="#5E5690"/></g>'
              f'<path d="M120 158a16 16 0 1 1 -4 -26a12 12 0 1 0 4 26Z" fill="#FFE27A" stroke="{INK}" '
              f'stroke-width="3"/>', "#3D3470")


def TvEvent(content, lang, shop):
    words = content.text("home_tv_event_shop" if shop else "home_tv_event", lang)
    if shop:
        art = (f'<g transform="translate(110 88)"><rect x="-34" y="-6" width="68" height="40" rx="4" fill="#fff" '
               f'stroke="{INK}" stroke-width="4"/><path d="M-44 -4l9 -22h70l9 22q-11 11-22 0q-11 11-22 0q-11 11-22 0'
               f'q-11 11-22 0Z" fill="#FF5D73" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
               f'<rect x="-10" y="10" width="20" height="24" rx="3" fill="#FFC933" stroke="{INK}" stroke-width="3"/>'
               f'</g>')
    else:
        art = (f'<g transform="translate(110 96)"><circle r="34" fill="#FF7BA6" stroke="{INK}" stroke-width="4"/>'
               f'<circle r="22" fill="#FFE27A" stroke="{INK}" stroke-width="3"/>{Star(0, 0, 1.2)}</g>')
    stars = Star(28, 30, 0.7) + Star(190, 38, 0.9) + Star(186, 122, 0.5) + Star(30, 118, 0.6)
    return Tv(stars + art + Text(110, 162, words, lang, 22, "#FFE27A", 5.8, width=196), "#3D3470")


NON_STARTERS = "ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶーゝゞヽヾ々、。！？」』）"


def Script(c):
    """Hiragana, katakana (with the prolonged-sound mark), ideographs or anything else: a change between them is
    where a Japanese name's words meet, as they do after the particle の."""
    if "\u3041" <= c <= "\u309f":
        return "hiragana"
    if "\u30a0" <= c <= "\u30ff":
        return "katakana"
    if "\u4e00" <= c <= "\u9fff" or c == "々":
        return "ideograph"
    return "other"


def SplitInTwo(words):
    """A long name in two lines: at the space nearest its middle; without spaces, where two scripts meet nearest
    its middle (or after の), else at the middle itself. The second line never starts with a small kana or a
    closing mark."""
    spaces = [i for i, c in enumerate(words) if c == " "]
    if spaces:
        cut = min(spaces, key=lambda i: abs(i - len(words) / 2))
        return words[:cut], words[cut + 1:]
    cuts = [i for i in range(1, len(words)) if words[i] not in NON_STARTERS]
    seams = [i for i in cuts if Script(words[i - 1]) != Script(words[i]) or words[i - 1] == "の"]
    if not cuts:
        return words, ""
    cut = min(seams or cuts, key=lambda i: abs(i - len(words) / 2))
    return words[:cut], words[cut:]


def EventButton(content, event_type, lang):
    name = content.text(f"event_{event_type}", lang)
    wide = sum(1.0 if ord(c) > 0x2E80 else 0.62 for c in name) * 22
    if wide > 176:
        first, second = SplitInTwo(name)
        label = Text(100, 58, first, lang, 21, "#fff", 5.5, width=176) + Text(100, 84, second, lang, 21, "#fff", 5.5,
                                                                               width=176)
    else:
        label = Text(100, 70, name, lang, 22, "#fff", 5.5, width=176)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 112">'
            f'<rect x="2" y="2" width="196" height="108" rx="18" fill="#6E58CF" stroke="{INK}" stroke-width="4"/>'
            f'<rect x="4" y="4" width="192" height="94" rx="16" fill="#8F7BEA"/>'
            f'<rect x="14" y="9" width="172" height="14" rx="7" fill="#fff" opacity=".38"/>'
            f'{Star(30, 34, 1.1)}{Star(172, 30, 0.8)}'
            f'{label}</svg>')


def EventLogo(content, event_type, lang):
    name = content.text(f"event_{event_type}", lang)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 480 120">'
            f'<path d="M20 22H460L444 60L460 98H20L36 60Z" fill="#8F7BEA" stroke="{INK}" stroke-width="4" '
            f'stroke-linejoin="round"/>{Star(48, 60, 1.2)}{Star(432, 60, 1.2)}'
            f'{Text(240, 72, name, lang, 34, "#fff", 7, width=360)}</svg>')


def Room():
    wall = "".join(f'<rect x="{x}" width="40" height="450" fill="#FFD9A8"/>' for x in range(0, 1280, 80))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1280 720" data-scale="1">'
            f'<rect width="1280" height="720" fill="#FFE3BE"/>{wall}'
            f'<rect x="-10" y="420" width="1300" height="34" fill="#FFF4DC" stroke="{INK}" stroke-width="4"/>'
            f'<rect x="-10" y="454" width="1300" height="280" fill="#DDA367" stroke="{INK}" stroke-width="4"/>'
            f'<path d="M0 495H1280M0 545H1280M0 602H1280" stroke="#C48A50" stroke-width="3"/>'
            # The window with its curtains.
            f'<rect x="250" y="120" width="220" height="210" rx="14" fill="#FFF4DC" stroke="{INK}" stroke-width="4"/>'
            f'<rect x="266" y="136" width="188" height="178" rx="6" fill="#9ADCFA" stroke="{INK}" stroke-width="3"/>'
            f'<circle cx="320" cy="190" r="18" fill="#fff"/>'
            f'<path d="M268 290q60 -50 110 -14q40 -26 74 0v36h-184Z" fill="#8ADB5E"/>'
            f'<path d="M360 136V314M266 225H454" stroke="{INK}" stroke-width="4"/>'
            f'<path d="M232 104h64q0 130-40 160l8 84h-32ZM488 104h-64q0 130 40 160l-8 84h32Z" fill="#FF8FA8" '
            f'stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
            f'<rect x="220" y="96" width="280" height="14" rx="7" fill="#B57A48" stroke="{INK}" stroke-width="4"/>'
            # The cabinet and the television's body; its screen is the page's own image.
            f'<rect x="560" y="392" width="330" height="92" rx="10" fill="#B57A48" stroke="{INK}" stroke-width="4"/>'
            f'<rect x="580" y="410" width="135" height="54" rx="6" fill="#C98F55" stroke="{INK}" stroke-width="3"/>'
            f'<rect x="735" y="410" width="135" height="54" rx="6" fill="#C98F55" stroke="{INK}" stroke-width="3"/>'
            f'<path d="M725 170L680 112M725 170L776 118" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>'
            f'<rect x="575" y="165" width="300" height="227" rx="30" fill="#58C2B4" stroke="{INK}" stroke-width="4"/>'
            f'<circle cx="845" cy="220" r="14" fill="#FFF4DC" stroke="{INK}" stroke-width="3.5"/>'
            f'<circle cx="845" cy="266" r="14" fill="#FFF4DC" stroke="{INK}" stroke-width="3.5"/>'
            # The rug and two building blocks, each where an entry of the page covers it whole while it is shown.
            f'<ellipse cx="640" cy="565" rx="400" ry="66" fill="#8F7BEA" stroke="{INK}" stroke-width="4"/>'
            f'<ellipse cx="640" cy="565" rx="360" ry="50" fill="none" stroke="#FFF4DC" stroke-width="4" '
            f'stroke-dasharray="14 12"/>'
            f'<g transform="translate(160 560) rotate(-6)"><rect x="-26" y="-26" width="52" height="52" rx="8" '
            f'fill="#D14D7E" stroke="{INK}" stroke-width="4"/><rect x="-18" y="-18" width="36" height="36" rx="5" '
            f'fill="#FF7BA6"/><path d="M-8 10L0 -11L8 10M-5 3H5" fill="none" stroke="#fff" stroke-width="5" '
            f'stroke-linecap="round" stroke-linejoin="round"/></g>'
            f'<g transform="translate(1080 560) rotate(8)"><rect x="-26" y="-26" width="52" height="52" rx="8" '
            f'fill="#2F86C4" stroke="{INK}" stroke-width="4"/><rect x="-18" y="-18" width="36" height="36" rx="5" '
            f'fill="#55B5F0"/><path d="M-6 -11V11M-6 -11H2Q9 -11 9 -5Q9 0 2 0H-6M2 0Q10 0 10 5.5Q10 11 2 11H-6" '
            f'fill="none" stroke="#fff" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/></g>'
            f'</svg>')


def generate(content, out):
    for page, icon in TABS:
        for lang in LANGS:
            for chosen in (True, False):
                state = "on" if chosen else "off"
                out.write(f"Art/MainMenu/tab_{page}_{state}_{lang}.svg", Tab(content, page, icon, lang, chosen))
    out.write("Art/Home/tv_none.svg", TvNone())
    for lang in LANGS:
        out.write(f"Art/Home/tv_event_{lang}.svg", TvEvent(content, lang, False))
        out.write(f"Art/Home/tv_shop_{lang}.svg", TvEvent(content, lang, True))
    for row in content.table("event_type"):
        number = f"{row['id']:02d}"
        for lang in LANGS:
            out.write(f"Art/ThemeEventButtonAtlas/button_event_{number}_{lang}.svg",
                      EventButton(content, row["id"], lang))
        # The logo has a Japanese and an English picture; Chinese shows the English one.
        for lang in ("ja", "en"):
            out.write(f"Art/ThemeEventLogoAtlas/event_logo_{number}_{lang}.svg", EventLogo(content, row["id"], lang))
    out.write("Pictures/Home/room.svg", Room())
