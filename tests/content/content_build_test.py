"""The content build, run on small source trees made for each test."""

import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import textwrap
import unittest
import wave
from pathlib import Path

from PIL import Image

BUILDER = Path(__file__).resolve().parents[2] / "tools" / "content" / "build.py"
PADDING = 2  # transparent pixels the builder keeps around each sprite on a page


def Svg(view_box, body, **attributes):
    extra = "".join(f' {name.replace("_", "-")}="{value}"' for name, value in attributes.items())
    return f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{view_box}"{extra}>{body}</svg>\n'


class Tree:
    """A content folder, its build and the build's cache, in a temporary folder."""

    def __init__(self, files):
        self._folder = tempfile.TemporaryDirectory(prefix="vesk-content-test-")
        root = Path(self._folder.name)
        self.source, self.out, self.cache = root / "content", root / "out", root / "cache"
        self.source.mkdir()
        for path, text in files.items():
            self.Write(path, text)

    def Write(self, path, text):
        target = self.source / path
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_text(textwrap.dedent(text) if isinstance(text, str) else json.dumps(text, ensure_ascii=False))

    def Build(self):
        result = subprocess.run([sys.executable, str(BUILDER), "--source", str(self.source), "--out", str(self.out),
                                 "--cache", str(self.cache), "--jobs", "2"], capture_output=True, text=True)
        return result.returncode, result.stdout + result.stderr

    def MustBuild(self, test):
        code, output = self.Build()
        test.assertEqual(code, 0, output)
        return output

    def Json(self, path):
        return json.loads((self.out / path).read_text())

    def Stamps(self):
        return {path.relative_to(self.out).as_posix(): path.stat().st_mtime_ns
                for path in self.out.rglob("*") if path.is_file()}

    def Close(self):
        self._folder.cleanup()


class ContentTest(unittest.TestCase):
    def Tree(self, files):
        tree = Tree(files)
        self.addCleanup(tree.Close)
        return tree


class AtlasTest(ContentTest):
    def test_sprite_records_and_pixels(self):
        tree = self.Tree({
            "Art/Ui/plain.svg": Svg("0 0 40 20", '<rect width="40" height="20" fill="#ff0000"/>'),
            "Art/Ui/figure.svg": Svg("-10 -30 20 40", '<rect x="-10" y="-30" width="20" height="40" fill="#00ff00"/>',
                                     data_pivot="origin", data_scale="2"),
            "Art/Ui/panel.svg": Svg("0 0 48 48", '<rect width="48" height="48" fill="#0000ff"/>',
                                    data_slice="12 10 12 14"),
        })
        tree.MustBuild(self)
        atlas = tree.Json("Local/SpriteAtlas/Ui.atlas")
        sprites = atlas["sprites"]
        self.assertEqual(sorted(sprites), ["figure", "panel", "plain"])
        expected = {  # size in units, rect size in pixels, pivot, slice
            "plain": ([40, 20], [60, 30], [0.5, 0.5], [0, 0, 0, 0]),
            "figure": ([20, 40], [40, 80], [0.5, 0.25], [0, 0, 0, 0]),
            "panel": ([48, 48], [72, 72], [0.5, 0.5], [12, 10, 12, 14]),
        }
        for name, (size, pixels, pivot, slice_borders) in expected.items():
            with self.subTest(sprite=name):
                record = sprites[name]
                self.assertEqual(record["size"], size)
                self.assertEqual(record["rect"][2:], pixels)
                self.assertEqual(record["pivot"], pivot)
                self.assertEqual(record["slice"], slice_borders)

        self.assertEqual(len(atlas["pages"]), 1)
        page = atlas["pages"][0]
        image = Image.open(tree.out / "Local/SpriteAtlas" / page["image"]).convert("RGBA")
        self.assertEqual(image.size, (page["width"], page["height"]))
        boxes = []
        for name, colour in (("plain", (255, 0, 0)), ("figure", (0, 255, 0)), ("panel", (0, 0, 255))):
            x, y, width, height = sprites[name]["rect"]
            self.assertTrue(x >= 0 and y >= 0 and x + width <= image.width and y + height <= image.height)
            boxes.append((x, y, x + width, y + height))
            with self.subTest(sprite=name):
                # Inside, the drawing; just outside, a transparent pixel of the same colour, so filtering at the
                # edge cannot darken it.
                self.assertEqual(image.getpixel((x + width // 2, y + height // 2)), colour + (255,))
                self.assertEqual(image.getpixel((x, y)), colour + (255,))
                self.assertEqual(image.getpixel((x - 1, y + height // 2)), colour + (0,))
                self.assertEqual(image.getpixel((x + width, y + height - 1)), colour + (0,))
        for first in range(len(boxes)):
            for second in range(first + 1, len(boxes)):
                a, b = boxes[first], boxes[second]
                apart = max(b[0] - a[2], a[0] - b[2], b[1] - a[3], a[1] - b[3])
                self.assertGreaterEqual(apart, 2 * PADDING, "sprites must not touch on the page")

    def test_many_sprites_fill_pages_without_overlap(self):
        files = {f"Art/Many/s{i}.svg": Svg(f"0 0 {20 + i * 7 % 50} {16 + i * 11 % 40}", "") for i in range(40)}
        tree = self.Tree(files)
        tree.MustBuild(self)
        atlas = tree.Json("Local/SpriteAtlas/Many.atlas")
        self.assertEqual(len(atlas["sprites"]), 40)
        taken = {}
        for name, record in atlas["sprites"].items():
            x, y, width, height = record["rect"]
            page = atlas["pages"][record["page"]]
            self.assertLessEqual(x + width + PADDING, page["width"], name)
            self.assertLessEqual(y + height + PADDING, page["height"], name)
            for other, (page_index, box) in taken.items():
                if page_index == record["page"]:
                    overlap = x < box[2] and box[0] < x + width and y < box[3] and box[1] < y + height
                    self.assertFalse(overlap, f"{name} overlaps {other}")
            taken[name] = (record["page"], (x, y, x + width, y + height))

    def test_boxes_spill_onto_more_pages(self):
        sys.path.insert(0, str(BUILDER.parent))
        import drawings

        sizes = [(30, 20), (64, 64), (10, 50), (33, 33)] * 5
        pages, places = drawings.PackPages(sizes, max_page=64)
        self.assertGreater(len(pages), 1)
        for index, (page, x, y) in enumerate(places):
            width, height = sizes[index]
            self.assertTrue(x + width <= pages[page][0] and y + height <= pages[page][1])
            for other in range(index):
                other_page, other_x, other_y = places[other]
                other_width, other_height = sizes[other]
                self.assertFalse(page == other_page and x < other_x + other_width and other_x < x + width and
                                 y < other_y + other_height and other_y < y + height, (index, other))
        with self.assertRaises(ValueError):
            drawings.PackPages([(65, 10)], max_page=64)

    def test_picture_has_its_own_record(self):
        tree = self.Tree({"Pictures/Local/Album/album_7.svg": Svg("0 0 100 50", '<rect width="100" height="50"/>')})
        tree.MustBuild(self)
        with Image.open(tree.out / "Local/Album/album_7.png") as image:
            self.assertEqual(image.size, (150, 75))
        self.assertEqual(tree.Json("Local/Album/album_7.png.atlas"), {
            "pages": [{"image": "album_7.png", "width": 150, "height": 75}],
            "sprites": {"": {"page": 0, "rect": [0, 0, 150, 75], "size": [100, 50], "pivot": [0.5, 0.5],
                             "slice": [0, 0, 0, 0]}},
        })

    def test_bad_drawings_are_named(self):
        cases = {
            "no viewBox": (Svg("", ""), "viewBox"),
            "pivot": (Svg("0 0 4 4", "", data_pivot="middle"), "data-pivot"),
            "slice": (Svg("0 0 4 4", "", data_slice="1 2 3"), "data-slice"),
            "broken": ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4">\n<rect>\n</svg>\n',
                       "Art/Ui/bad.svg:3: not well-formed"),
        }
        for label, (text, message) in cases.items():
            with self.subTest(label):
                tree = self.Tree({"Art/Ui/bad.svg": text})
                code, output = tree.Build()
                self.assertEqual(code, 1)
                self.assertIn("Art/Ui/bad.svg", output)
                self.assertIn(message, output)


class ShapesTest(ContentTest):
    SHAPES = Svg("0 0 10 10", """
        <defs>
          <linearGradient id="blue"><stop offset="0" stop-color="#0000ff"/></linearGradient>
          <rect id="block" width="10" height="10" fill="url(#blue)"/>
          <g id="pair"><use href="#block"/><use href="#block" x="10"/></g>
        </defs>""")

    def test_use_copies_the_shape_and_what_it_refers_to(self):
        tree = self.Tree({
            "Shapes/parts.svg": self.SHAPES,
            "Art/Ui/two.svg": Svg("0 0 20 10", '<use href="#pair"/>'),
            "Pictures/one.svg": Svg("0 0 10 10", '<use xmlns:xlink="http://www.w3.org/1999/xlink" '
                                                 'xlink:href="#block"/>'),
        })
        tree.MustBuild(self)
        atlas = tree.Json("Local/SpriteAtlas/Ui.atlas")
        x, y, width, height = atlas["sprites"]["two"]["rect"]
        page = Image.open(tree.out / "Local/SpriteAtlas/Ui_0.png").convert("RGBA")
        for spot in ((x + 2, y + 2), (x + width - 3, y + height - 3)):
            self.assertEqual(page.getpixel(spot), (0, 0, 255, 255))
        picture = Image.open(tree.out / "one.png").convert("RGBA")
        self.assertEqual(picture.getpixel((7, 7)), (0, 0, 255, 255))
        self.assertFalse((tree.out / "Shapes").exists(), "shapes are not content by themselves")

    def test_unknown_id_fails_with_file_and_line(self):
        tree = self.Tree({
            "Shapes/parts.svg": self.SHAPES,
            "Art/Ui/odd.svg": '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4">\n'
                              '  <use href="#block"/>\n  <use href="#nothing"/>\n</svg>\n',
        })
        code, output = tree.Build()
        self.assertEqual(code, 1)
        self.assertIn("Art/Ui/odd.svg:3: uses #nothing", output)

    def test_changed_shape_redraws_its_users(self):
        tree = self.Tree({"Shapes/parts.svg": self.SHAPES, "Pictures/one.svg": Svg("0 0 10 10", '<use href="#block"/>')})
        tree.MustBuild(self)
        tree.Write("Shapes/parts.svg", self.SHAPES.replace("#0000ff", "#ff0000"))
        tree.MustBuild(self)
        picture = Image.open(tree.out / "one.png").convert("RGBA")
        self.assertEqual(picture.getpixel((7, 7)), (255, 0, 0, 255))


class TextsTest(ContentTest):
    GOOD = {"a_title": {"ja": "タイトル{0}", "en": "Title {0}", "zh_hant": "標題{0}"}}

    def test_texts_merge_into_one_table(self):
        tree = self.Tree({
            "Texts/a.json": self.GOOD,
            "Texts/b.json": {"b_count": {"ja": "{0:N0}個 {{x}}", "en": "{0:N0} {{x}}", "zh_hant": "{0:N0}個"}},
        })
        tree.MustBuild(self)
        self.assertEqual(tree.Json("Local/StaticData/localize.json"), {"rows": [
            {"key": "a_title", "ja": "タイトル{0}", "en": "Title {0}", "zh_hant": "標題{0}"},
            {"key": "b_count", "ja": "{0:N0}個 {{x}}", "en": "{0:N0} {{x}}", "zh_hant": "{0:N0}個"},
        ]})

    def test_bad_texts_name_file_and_key(self):
        cases = {
            "in two files": ({"Texts/a.json": self.GOOD, "Texts/z.json": self.GOOD},
                             ["Texts/z.json", "a_title", "already in Texts/a.json"]),
            "a missing language": ({"Texts/a.json": {"k_one": {"ja": "あ", "en": "a"}}},
                                   ["Texts/a.json", "k_one", "zh_hant"]),
            "other placeholders": ({"Texts/a.json": {"k_two": {"ja": "{0}", "en": "{1}", "zh_hant": "{0}"}}},
                                   ["Texts/a.json", "k_two", "placeholders"]),
            "a lone brace": ({"Texts/a.json": {"k_three": {"ja": "{", "en": "{", "zh_hant": "{"}}},
                             ["Texts/a.json", "k_three"]),
            "not text": ({"Texts/a.json": {"k_four": {"ja": 1, "en": "a", "zh_hant": "a"}}},
                         ["Texts/a.json", "k_four"]),
            "bad JSON": ({"Texts/a.json": '{"k": \n'}, ["Texts/a.json:"]),
        }
        for label, (files, wanted) in cases.items():
            with self.subTest(label):
                code, output = self.Tree(files).Build()
                self.assertEqual(code, 1, output)
                for part in wanted:
                    self.assertIn(part, output)


class ValidationTest(ContentTest):
    def test_files_are_copied_to_their_addresses(self):
        tree = self.Tree({
            "Settings/keys.json": {"iv": "x"},
            "Tables/tower.json": {"rows": []},
            "Templates/Widget/Icon.xml": "<node name='icon'/>\n",
            "Animations/Tower/1.json": {"fps": 30},
            "Data/Stages/stage_1.json": {"id": 1},
            "Stages/notes.txt": "input for generators only",
        })
        tree.MustBuild(self)
        for path in ("Settings/keys.json", "Local/StaticData/tower.json", "Templates/Widget/Icon.xml",
                     "Animations/Tower/1.json", "Stages/stage_1.json", "Fonts/fonts.json"):
            self.assertTrue((tree.out / path).is_file(), path)
        self.assertFalse((tree.out / "Stages/notes.txt").exists())
        fonts = tree.Json("Fonts/fonts.json")
        for family in fonts["families"].values():
            for face in family.values():
                self.assertTrue((tree.out / "Fonts" / face["file"]).is_file(), face)
        self.assertEqual(set(fonts["languages"]), {"ja", "en", "zh_hant"})

    def test_malformed_files_name_file_and_line(self):
        cases = {
            "template": ("Templates/Popup.xml", "<popup>\n  <row>\n</popup>\n", "Templates/Popup.xml:3:"),
            "animation": ("Animations/Tower/1.json", '{\n "fps": 30,\n}\n', "Animations/Tower/1.json:3:"),
            "table": ("Tables/x.json", "[1,,2]", "Tables/x.json:1:"),
            "stray file": ("Art/Ui/icon.png", "", "Art/Ui/icon.png: does not belong"),
        }
        for label, (path, text, message) in cases.items():
            with self.subTest(label):
                code, output = self.Tree({path: text}).Build()
                self.assertEqual(code, 1)
                self.assertIn(message, output)


class IncrementalTest(ContentTest):
    def test_rebuilds_only_what_changed(self):
        tree = self.Tree({
            "Art/Ui/a.svg": Svg("0 0 10 10", '<rect width="10" height="10" fill="#ff0000"/>'),
            "Pictures/p.svg": Svg("0 0 10 10", '<rect width="10" height="10"/>'),
            "Data/one.txt": "one",
            "Data/two.txt": "two",
            "Texts/a.json": TextsTest.GOOD,
        })
        tree.MustBuild(self)
        first = tree.Stamps()

        output = tree.MustBuild(self)
        self.assertIn("up to date", output)
        self.assertEqual(tree.Stamps(), first, "nothing changed, so nothing is written")

        tree.Write("Data/two.txt", "two, again")
        output = tree.MustBuild(self)
        self.assertIn("built 1 of", output)
        second = tree.Stamps()
        self.assertEqual({path for path in first if first[path] != second[path]}, {"two.txt"})
        self.assertEqual((tree.out / "two.txt").read_text(), "two, again")

        (tree.out / "p.png").unlink()
        tree.MustBuild(self)
        self.assertTrue((tree.out / "p.png").exists(), "a lost output is made again")

        (tree.source / "Data/one.txt").unlink()
        tree.MustBuild(self)
        self.assertFalse((tree.out / "one.txt").exists(), "an output whose source is gone is removed")

    def test_failed_item_is_tried_again(self):
        tree = self.Tree({"Data/one.txt": "one", "Templates/t.xml": "<a>"})
        self.assertEqual(tree.Build()[0], 1)
        self.assertEqual(tree.Build()[0], 1, "an error is not forgotten by the next build")
        tree.Write("Templates/t.xml", "<a/>")
        tree.MustBuild(self)
        self.assertTrue((tree.out / "Templates/t.xml").exists())


class GeneratorTest(ContentTest):
    def test_generators_add_sources_and_rerun_when_their_input_changes(self):
        tree = self.Tree({
            "Tables/tower.json": {"rows": [{"id": 1, "colour": "#ff0000"}, {"id": 2, "colour": "#00ff00"}]},
            "Generators/_shapes.py": """
                def Square(colour):
                    return f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 8 8">' \\
                           f'<rect width="8" height="8" fill="{colour}"/></svg>'
            """,
            "Generators/icons.py": """
                import _shapes

                def generate(content, out):
                    for tower in content.table("tower"):
                        out.write(f"Art/TowerIconAtlas/tower{tower['id']}.svg", _shapes.Square(tower["colour"]))
                    out.json("Texts/towers.json", {f"tower_name_{t['id']}": {"ja": "塔", "en": "Tower",
                              "zh_hant": "塔"} for t in content.table("tower")})
            """,
        })
        tree.MustBuild(self)
        atlas = tree.Json("Local/SpriteAtlas/TowerIconAtlas.atlas")
        self.assertEqual(sorted(atlas["sprites"]), ["tower1", "tower2"])
        keys = [row["key"] for row in tree.Json("Local/StaticData/localize.json")["rows"]]
        self.assertEqual(keys, ["tower_name_1", "tower_name_2"])

        self.assertIn("up to date", tree.MustBuild(self))

        tree.Write("Tables/tower.json", {"rows": [{"id": 3, "colour": "#0000ff"}]})
        tree.MustBuild(self)
        atlas = tree.Json("Local/SpriteAtlas/TowerIconAtlas.atlas")
        self.assertEqual(sorted(atlas["sprites"]), ["tower3"])

    def test_generator_faults_are_reported(self):
        cases = {
            "raises": ("def generate(content, out):\n    raise RuntimeError('no stages')\n",
                       "Generators/bad.py:2: RuntimeError: no stages"),
            "escapes": ("def generate(content, out):\n    out.write('../outside.txt', 'x')\n", "outside.txt"),
            "clashes": ("def generate(content, out):\n    out.write('Data/a.txt', 'x')\n", "writes Data/a.txt"),
        }
        for label, (code_text, message) in cases.items():
            with self.subTest(label):
                tree = self.Tree({"Generators/bad.py": code_text, "Data/a.txt": "a"})
                code, output = tree.Build()
                self.assertEqual(code, 1)
                self.assertIn(message, output)
                self.assertFalse((Path(tree.source).parent / "outside.txt").exists())


def OggFrames(path):
    """The sample count of an Ogg Vorbis file: the granule position of its last page."""
    data = Path(path).read_bytes()
    last = data.rfind(b"OggS")
    return struct.unpack("<q", data[last + 6:last + 14])[0]


class SoundTest(ContentTest):
    def test_music_lasts_exactly_as_long_as_the_tune(self):
        # Two bars of 4/4 at 120 quarter notes a minute, played twice: 8 seconds.
        tree = self.Tree({"Music/Main.abc": "X:1\nT:T\nM:4/4\nL:1/4\nQ:1/4=120\nK:C\n|:CEGc|BGE2:|\n"})
        tree.MustBuild(self)
        self.assertEqual(OggFrames(tree.out / "Music/Main.ogg"), 8 * 44100)

    def test_effect_recipe_is_rendered(self):
        tree = self.Tree({"Sounds/Ok.sound": """
            # two tones, the second later
            tone sine 880 0.1 gain -6 fade 0.01 0.05
            tone square 440-660 0.2 at 0.1 gain -12
            noise pink 0.05 lowpass 2000
        """})
        tree.MustBuild(self)
        with wave.open(str(tree.out / "Sounds/Ok.wav")) as sound:
            self.assertEqual(sound.getframerate(), 44100)
            self.assertAlmostEqual(sound.getnframes() / 44100, 0.3, delta=0.002)
            frames = sound.readframes(sound.getnframes())
        self.assertTrue(any(frames), "the effect is not silent")

    def test_quiet_filtered_layers_are_not_taken_for_clipping(self):
        # Full-scale white noise or a square overshoots when filtered; the layer's gain must keep that from clipping.
        tree = self.Tree({"Sounds/Hiss.sound": """
            noise white 0.2 highpass 5000 gain -30
            tone square 311 0.1 lowpass 900 gain -24
        """})
        tree.MustBuild(self)
        with wave.open(str(tree.out / "Sounds/Hiss.wav")) as sound:
            samples = struct.unpack(f"<{sound.getnframes()}h", sound.readframes(sound.getnframes()))
        peak = max(abs(sample) for sample in samples)
        self.assertTrue(0 < peak < 32767 // 4, peak)

    def test_bad_recipes_are_refused(self):
        cases = {
            "unknown wave": ("tone sine 440 0.1\ntone wobble 440 0.1\n", ["Sounds/Bad.sound:2:", "wobble"]),
            "missing value": ("noise pink\n", ["Sounds/Bad.sound:1:"]),
            "clipping": ("tone square 440 0.2 gain 3\ntone square 440 0.2 gain 3\n", ["clips"]),
        }
        for label, (text, wanted) in cases.items():
            with self.subTest(label):
                code, output = self.Tree({"Sounds/Bad.sound": text}).Build()
                self.assertEqual(code, 1)
                for part in wanted:
                    self.assertIn(part, output)


if __name__ == "__main__":
    unittest.main()
