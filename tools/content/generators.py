"""Generators: Python modules under Generators/ that write more sources, as if they stood in content/.

Each reads content through `content`, which records what it read so that the generator runs again only when that
changes (or when any module under Generators/ does), and writes through `out`.
"""

import fnmatch
import importlib
import json
import os
import posixpath
import sys
import traceback

import texts
from errors import ContentError


class Content:
    """What a generator may read. Paths are relative to content/ and use /."""

    def __init__(self, root, files):
        self.root = root
        self._files = files  # {path: stamp} of the content folder
        self.reads = {}
        self.globs = {}

    def _Path(self, path):
        path = _Clean(path)
        self.reads[path] = self._files.get(path)
        return os.path.join(self.root, path)

    def read(self, path):
        with open(self._Path(path), encoding="utf-8") as file:
            return file.read()

    def json(self, path):
        with open(self._Path(path), encoding="utf-8") as file:
            return json.load(file)

    def table(self, name):
        """The rows of Tables/<name>.json."""
        return self.json(f"Tables/{name}.json")["rows"]

    def files(self, pattern):
        """The paths that match a glob pattern such as "Stages/*.json", sorted."""
        found = sorted(path for path in self._files if fnmatch.fnmatchcase(path, pattern))
        self.globs[pattern] = found
        return found

    def text(self, key, language):
        if not hasattr(self, "_texts"):
            sources = [(path, self._Path(path)) for path in self.files("Texts/*.json")]
            self._texts = texts.Read(sources)
        return self._texts[key][language]


class Out:
    """Where a generator writes. Every path must stay inside the content tree, and outside Generators/."""

    def __init__(self, folder):
        self._folder = folder
        self.written = []

    def write(self, path, text):
        path = _Clean(path)
        if path.split("/", 1)[0] == "Generators":
            raise ValueError(f"a generator may not write into Generators/: {path}")
        target = os.path.join(self._folder, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w", encoding="utf-8") as file:
            file.write(text)
        if path not in self.written:
            self.written.append(path)

    def json(self, path, value):
        self.write(path, json.dumps(value, ensure_ascii=False, indent=1))


def _Clean(path):
    cleaned = posixpath.normpath(str(path).replace("\\", "/"))
    if cleaned.startswith("/") or cleaned == ".." or cleaned.startswith("../") or cleaned == ".":
        raise ValueError(f"not a path inside the content tree: {path}")
    return cleaned


def Run(root, name, files, folder):
    """Runs the generator module `name` (in a worker). Returns (reads, globs, written) or raises ContentError."""
    source = f"Generators/{name}"
    library = os.path.join(root, "Generators")
    if library not in sys.path:
        sys.path.insert(0, library)
    content = Content(root, files)
    out = Out(folder)
    try:
        module = importlib.import_module(name)
        if not hasattr(module, "generate"):
            raise ContentError(source, "a generator module defines generate(content, out)")
        module.generate(content, out)
    except ContentError:
        raise
    except Exception as error:  # a generator is outside code: whatever it raises is its fault, reported as such
        frames = [frame for frame in traceback.extract_tb(error.__traceback__) if frame.filename.startswith(library)]
        line = frames[-1].lineno if frames else None
        where = os.path.relpath(frames[-1].filename, root) if frames else source
        raise ContentError(where, f"{type(error).__name__}: {error}", line) from None
    return content.reads, content.globs, out.written
