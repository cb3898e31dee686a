"""The theme event and ranking pages' drawings.

- Art/ThemeEventBackgroundAtlas/event_bg_<NN>.svg: the backdrop of each event type's page, a quiet play mat.
- Art/ThemeEventStageThumbAtlas/event_stage_image_<NN>_<A|B|C>.svg: the stage thumbnails of each event type, one
  scene for the first stages, one for the middle and one for the last.
- Art/RankingBoard/sign_<lang>.svg and Animations/Events/RankingChara.json: Cheddowick cheering on the ranking board
  with a sign in each language, clips "idle", "idle_en" and "idle_zh".
"""

from xml.sax.saxutils import escape

from _castrig import FPS, Figure, RigParts, TowerClips

INK = "#4A2C2A"
LANGS = {"ja": "idle", "en": "idle_en", "zh_hant": "idle_zh"}
FONTS = {"ja": "'M PLUS 2'", "en": "'M PLUS 2'", "zh_hant": "'Noto Sans CJK TC'"}
# Each event type's colours: the mat, its pattern and the sky of its thumbnails.
PALETTES = {
    1: ("#8FD3F4", "#B9E6FA", "#27476E"),
    2: ("#F7C9A8", "#FCE2CF", "#6B3E7A"),
}
DEFAULT_PALETTE = ("#BFE3A5", "#DDF2CE", "#2F5D50")
CHEDDOWICK = "3"
SIGN_WORDS = {"ja": "がんばれ！", "en": "Go, go!", "zh_hant": "加油！"}


def Background(palette):
    mat, pattern, _ = palette
    dots = "".join(f'<circle cx="{x}" cy="{y}" r="18" fill="{pattern}"/>'
                   for x in range(40, 1281, 120) for y in range(60 + (x // 120 % 2) * 60, 721, 120))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1280 720" data-scale="0.75">'
            f'<rect width="1280" height="720" fill="{mat}"/>{dots}'
            f'<rect x="12" y="12" width="1256" height="696" rx="40" fill="none" stroke="#FFFFFF" stroke-width="6" '
            f'stroke-dasharray="22 16" opacity="0.7"/></svg>')


def Thumb(palette, part):
    """A small scene: moon and stars over blocks that grow taller towards the last stages."""
    _, pattern, sky = palette
    height = {"A": 30, "B": 48, "C": 66}[part]
    blocks = "".join(
        f'<rect x="{12 + i * 36}" y="{92 - height + (i % 2) * 14}" width="32" height="{height - (i % 2) * 14}" '
        f'rx="5" fill="{colour}" stroke="{INK}" stroke-width="3"/>'
        for i, colour in enumerate(("#FF7BA6", "#55B5F0", "#FFD45C", "#8ADB5E")))
    stars = "".join(f'<circle cx="{x}" cy="{y}" r="3" fill="#FFF4DC"/>' for x, y in ((30, 20), (70, 34), (120, 16)))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 160 100">'
            f'<rect x="2" y="2" width="156" height="96" rx="12" fill="{sky}" stroke="{INK}" stroke-width="4"/>'
            f'{stars}<circle cx="132" cy="28" r="12" fill="{pattern}" stroke="{INK}" stroke-width="3"/>'
            f'{blocks}</svg>')


def Sign(lang):
    words = escape(SIGN_WORDS[lang])
    font = f'font-family="{FONTS[lang]},sans-serif" font-weight="800" font-size="22" text-anchor="middle"'
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 132 84">'
            f'<rect x="62" y="40" width="8" height="42" rx="3" fill="#B57A48" stroke="{INK}" stroke-width="3"/>'
            f'<rect x="4" y="4" width="124" height="44" rx="10" fill="#FFF4DC" stroke="{INK}" stroke-width="4"/>'
            f'<text x="66" y="34" {font} fill="{INK}">{words}</text></svg>')


def BoardChara(content):
    looks = content.json("Cast/towers.json")
    parts = Figure(looks[CHEDDOWICK])
    rig = RigParts(parts, f"Tower{CHEDDOWICK}")
    front = next(clip for clip in TowerClips(parts, 30, 15) if clip["name"] == "front")
    clips = []
    for lang, name in LANGS.items():
        sign = f"sign_{lang}"
        # Only the sign of the clip's language shows.
        tracks = dict(front["tracks"])
        for other in LANGS:
            tracks[f"sign_{other}"] = {"alpha": [[0, 1 if other == lang else 0]]}
        tracks[sign] = {"alpha": [[0, 1]], "y": [[0, 104, "InOutSine"], [front["frames"] // 2, 110, "InOutSine"],
                                                  [front["frames"], 104]]}
        clips.append({"name": name, "frames": front["frames"], "tracks": tracks})
    signs = [{"name": f"sign_{lang}", "sprite": f"RankingBoard/sign_{lang}", "x": 58, "y": 104, "alpha": 0}
             for lang in LANGS]
    return {"fps": FPS, "parts": rig + signs, "clips": clips}


def generate(content, out):
    for row in content.table("event_type"):
        number = f"{row['id']:02d}"
        palette = PALETTES.get(row["id"], DEFAULT_PALETTE)
        out.write(f"Art/ThemeEventBackgroundAtlas/event_bg_{number}.svg", Background(palette))
        for part in ("A", "B", "C"):
            out.write(f"Art/ThemeEventStageThumbAtlas/event_stage_image_{number}_{part}.svg", Thumb(palette, part))
    for lang in LANGS:
        out.write(f"Art/RankingBoard/sign_{lang}.svg", Sign(lang))
    out.json("Animations/Events/RankingChara.json", BoardChara(content))
