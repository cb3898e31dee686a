"""Fonts: the game's font files, found among the installed Debian fonts and placed with the content.

M PLUS 2 carries Japanese and Latin text; Noto Sans CJK TC carries Traditional Chinese. They are looked up through
fontconfig, so the build depends on the packages, not on where they put their files.
"""

import shutil
import subprocess

from errors import MissingTool

# family name: {weight: (fontconfig family, fontconfig style)}. The weight "bold" is what <b> uses; a family without
# it is emboldened by the game.
FAMILIES = {
    "MPlus2": {"regular": ("M PLUS 2", "Bold"), "bold": ("M PLUS 2", "ExtraBold")},
    "NotoSansTC": {"regular": ("Noto Sans CJK TC", "Bold")},
}
PACKAGES = {"M PLUS 2": "fonts-mplus", "Noto Sans CJK TC": "fonts-noto-cjk"}
# The family each language's text starts with; the others follow it as fallbacks.
LANGUAGES = {"ja": "MPlus2", "en": "MPlus2", "zh_hant": "NotoSansTC"}


def Installed():
    """{(family, style): (file, index)} of every font fontconfig knows."""
    if shutil.which("fc-list") is None:
        raise MissingTool("fc-list", "fontconfig")
    listing = subprocess.run(["fc-list", "-f", "%{file}|%{index}|%{family}|%{style}\n"], capture_output=True,
                             text=True, check=True).stdout
    found = {}
    for line in sorted(listing.splitlines()):
        parts = line.split("|")
        if len(parts) != 4:
            continue
        file, index, families, styles = parts
        for family in families.split(","):
            for style in styles.split(","):
                found.setdefault((family, style), (file, int(index or 0)))
    return found


def Choose():
    """Returns ({family: {weight: (file, index)}}), or raises MissingTool naming the package of a missing font."""
    installed = Installed()
    chosen = {}
    for family, weights in FAMILIES.items():
        chosen[family] = {}
        for weight, key in weights.items():
            if key not in installed:
                raise MissingTool(f"the font {key[0]} {key[1]}", PACKAGES[key[0]])
            chosen[family][weight] = installed[key]
    return chosen


def Description(chosen, names):
    """The fonts.json record: each family's weights as a file under Fonts/ and a face index, and each language's
    first family."""
    return {
        "families": {family: {weight: {"file": names[face[0]], "index": face[1]} for weight, face in weights.items()}
                     for family, weights in chosen.items()},
        "languages": LANGUAGES,
    }
