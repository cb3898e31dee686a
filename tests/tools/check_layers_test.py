"""The layering check on a small made-up repository."""

import subprocess
import sys
import tempfile
import textwrap
import unittest
from pathlib import Path

CHECKER = Path(__file__).resolve().parents[2] / "tools" / "check-layers"

LAYERS = """\
# the layers, lowest first
vesk_layer(core OPTIMISED USES fmt::fmt)
vesk_layer(data ON core)
vesk_layer(engine OPTIMISED ON core USES PkgConfig::Sdl)
vesk_layer(framework ON data engine)
vesk_layer(app ON framework)
"""


class CheckLayersTest(unittest.TestCase):
    def Run(self, files):
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            (root / "src").mkdir()
            (root / "src" / "CMakeLists.txt").write_text(LAYERS)
            for name, text in files.items():
                path = root / name
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(textwrap.dedent(text))
            result = subprocess.run([sys.executable, str(CHECKER), "--root", str(root)], capture_output=True,
                                    text=True)
            return result.returncode, result.stderr

    def test_allowed_includes_pass(self):
        code, errors = self.Run({
            "src/app/Main.cpp": '#include "framework/Popup.h"\n#include "core/Json.h"\n#include "engine/Node.h"\n',
            "src/framework/Popup.h": '#pragma once\n#include "data/Row.h"\n#include <SDL2/SDL.h>\n#include "Own.h"\n',
            "src/core/Json.h": "#include <fmt/format.h>\n",
            "tests/journeys/Play.cpp": '#include "app/Wiring.h"\n',
            "tests/data/RowTest.cpp": '#include "data/Row.h"\n#include "core/Json.h"\n',
        })
        self.assertEqual(code, 0, errors)

    def test_wrong_way_includes_are_named_with_file_and_line(self):
        code, errors = self.Run({
            "src/data/Row.cpp": '#include "data/Row.h"\n\n#include "engine/Node.h"\n',
            "src/engine/detail/Sprite.h": '#pragma once\n  #  include <framework/Popup.h>\n',
            "tests/core/JsonTest.cpp": '#include "core/Json.h"\n#include "data/Row.h"\n',
            "src/core/Clock.h": '// #include "app/Main.h" is only a comment\n#include "../core/Json.h"\n',
            "src/data/Table.h": '#include "Row.h"\n#include "../engine/Node.h"\n',
        })
        self.assertEqual(code, 1)
        lines = [line for line in errors.splitlines() if ": " in line and "break" not in line]
        self.assertEqual(sorted(line.split(": ")[0] for line in lines),
                         ["src/data/Row.cpp:3", "src/data/Table.h:2", "src/engine/detail/Sprite.h:2",
                          "tests/core/JsonTest.cpp:2"])
        self.assertIn("data does not stand on engine", errors)

    def test_layer_standing_on_a_later_one_is_refused(self):
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            (root / "src").mkdir()
            (root / "src" / "CMakeLists.txt").write_text("vesk_layer(core ON engine)\nvesk_layer(engine ON core)\n")
            result = subprocess.run([sys.executable, str(CHECKER), "--root", str(root)], capture_output=True,
                                    text=True)
            self.assertNotEqual(result.returncode, 0)
            self.assertIn("engine", result.stderr)


if __name__ == "__main__":
    unittest.main()
