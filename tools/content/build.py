#!/usr/bin/env python3
"""Builds the game's content: turns the sources under content/ into the files the game loads, by address.

The build is incremental: each piece of work remembers a key made of its inputs, its settings and this builder's own
code, and runs again only when that key changes or one of its outputs is gone. Outputs whose source has gone are
removed. Work runs in a pool of processes. Every error names its source file (and line where there is one); the build
then fails, keeping what it did finish for the next run.
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import shutil
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

from errors import ContentError, MissingTool, XmlReason  # noqa: E402

STATE_VERSION = 1
NOTES = (".md",)


def Main():
    parser = argparse.ArgumentParser(description="Builds the game's content.")
    parser.add_argument("--source", required=True, type=Path, help="the content/ folder")
    parser.add_argument("--out", required=True, type=Path, help="where the built content goes")
    parser.add_argument("--cache", required=True, type=Path, help="where the build keeps its state between runs")
    parser.add_argument("--jobs", type=int, default=0, help="processes to use (default: every core)")
    arguments = parser.parse_args()
    try:
        import numpy  # noqa: F401
    except ImportError:
        print("content: python3-numpy is missing: install the Debian package python3-numpy", file=sys.stderr)
        return 1
    try:
        import PIL  # noqa: F401
    except ImportError:
        print("content: the Python imaging library is missing: install the Debian package python3-pil",
              file=sys.stderr)
        return 1
    jobs = arguments.jobs or len(os.sched_getaffinity(0))
    builder = Builder(arguments.source.resolve(), arguments.out.resolve(), arguments.cache.resolve(), jobs)
    return 0 if builder.Build() else 1


def Digest(*parts):
    return hashlib.sha256(json.dumps(parts, sort_keys=True, default=str).encode()).hexdigest()


def FileDigest(path):
    with open(path, "rb") as file:
        return hashlib.sha256(file.read()).hexdigest()


def WriteAtomically(target, data):
    target = Path(target)
    target.parent.mkdir(parents=True, exist_ok=True)
    handle, temporary = tempfile.mkstemp(dir=target.parent, prefix=".tmp-")
    with os.fdopen(handle, "wb") as file:
        file.write(data if isinstance(data, bytes) else data.encode())
    os.replace(temporary, target)


def CodeVersion():
    """A digest of this builder's own code: a change to it rebuilds everything."""
    return Digest(*[(path.name, FileDigest(path)) for path in sorted(HERE.glob("*.py"))])


class Builder:
    def __init__(self, source, out, cache, jobs):
        self.source = source
        self.out = out
        self.cache = cache
        self.jobs = jobs
        self.errors = []
        self.version = CodeVersion()
        self.state_path = cache / "state.json"
        self.state = self._LoadState()
        self.pool = None

    def _LoadState(self):
        try:
            state = json.loads(self.state_path.read_text())
            if state.get("version") == STATE_VERSION:
                return state
        except (OSError, ValueError):
            pass
        return {"version": STATE_VERSION, "jobs": {}, "generators": {}}

    def _SaveState(self):
        WriteAtomically(self.state_path, json.dumps(self.state, indent=0, sort_keys=True))

    def _Pool(self):
        if self.pool is None:
            self.pool = concurrent.futures.ProcessPoolExecutor(max_workers=self.jobs)
        return self.pool

    def Build(self):
        started = time.monotonic()
        try:
            files = ScanFolder(self.source)
            sources = {path: (str(self.source / path), stamp) for path, stamp in files.items()}
            self._Generate(files, sources)
            jobs = self._Plan(sources)
            ran = self._RunJobs(jobs) if not self.errors else 0
            if not self.errors:
                self._RemoveStale(jobs)
        finally:
            if self.pool is not None:
                self.pool.shutdown()
            self._SaveState()
        for error in self.errors:
            print(f"content: {error}", file=sys.stderr)
        if self.errors:
            print(f"content: the build failed with {len(self.errors)} error(s)", file=sys.stderr)
            return False
        took = time.monotonic() - started
        if ran:
            print(f"content: built {ran} of {len(jobs)} items in {took:.1f} s")
        else:
            print(f"content: all {len(jobs)} items are up to date ({took:.2f} s)")
        return True

    # Generators ---------------------------------------------------------------------------------------------------

    def _Generate(self, files, sources):
        names = []
        folder = self.source / "Generators"
        if folder.is_dir():
            for entry in sorted(folder.iterdir()):
                if entry.name.startswith(("_", ".")):
                    continue
                if entry.suffix == ".py" and entry.is_file():
                    names.append(entry.stem)
                elif entry.is_dir() and (entry / "__init__.py").exists():
                    names.append(entry.name)
        library = {path: stamp for path, stamp in files.items() if path.startswith("Generators/")}
        key = Digest(self.version, library)
        records = self.state["generators"]
        waiting = {}
        for name in names:
            record = records.get(name)
            if record and record["key"] == key and self._GeneratorStillHolds(record, files) and \
                    (self.cache / "generated" / name).is_dir():
                continue
            records.pop(name, None)
            staging = self.cache / "generated" / f"{name}.new"
            shutil.rmtree(staging, ignore_errors=True)
            staging.mkdir(parents=True)
            waiting[name] = self._Pool().submit(RunGenerator, str(self.source), name, files, str(staging))
        for name, future in waiting.items():
            outcome, value = future.result()
            if outcome == "error":
                self.errors.extend(value)
                continue
            reads, globs, written = value
            final = self.cache / "generated" / name
            shutil.rmtree(final, ignore_errors=True)
            os.replace(self.cache / "generated" / f"{name}.new", final)
            records[name] = {"key": key, "reads": reads, "globs": globs, "written": written}
        for name in list(records):
            if name not in names:
                del records[name]
                shutil.rmtree(self.cache / "generated" / name, ignore_errors=True)

        made_by = {}
        for name in names:
            record = records.get(name)
            if not record:
                continue
            for path, digest in record["written"].items():
                if path in sources:
                    where = f"generator {made_by[path]}" if path in made_by else "content"
                    self.errors.append(ContentError(f"Generators/{name}", f"writes {path}, which {where} has too"))
                    continue
                made_by[path] = name
                sources[path] = (str(self.cache / "generated" / name / path), "g:" + digest)

    @staticmethod
    def _GeneratorStillHolds(record, files):
        if any(files.get(path) != stamp for path, stamp in record["reads"].items()):
            return False
        import fnmatch

        for pattern, found in record["globs"].items():
            if sorted(path for path in files if fnmatch.fnmatchcase(path, pattern)) != found:
                return False
        return True

    # Planning -----------------------------------------------------------------------------------------------------

    def _Plan(self, sources):
        """Turns the sources into jobs: {name: job}. A job is a dict of kind, inputs [(path, file, stamp)], outputs
        and settings."""
        jobs = {}
        texts, shapes, atlases = [], [], {}

        def Add(kind, name, inputs, outputs, **settings):
            jobs[name] = {"kind": kind, "name": name, "inputs": [(p, sources[p][0], sources[p][1]) for p in inputs],
                          "outputs": outputs, "settings": settings}

        for path in sorted(sources):
            parts = path.split("/")
            top, suffix = parts[0], os.path.splitext(path)[1]
            if suffix in NOTES or len(parts) == 1:
                continue
            rest = "/".join(parts[1:])
            flat = len(parts) == 2
            if top == "Settings" and flat and suffix == ".json":
                Add("json", path, [path], [path])
            elif top == "Tables" and flat and suffix == ".json":
                Add("json", path, [path], [f"Local/StaticData/{rest}"])
            elif top == "Texts" and flat and suffix == ".json":
                texts.append(path)
            elif top == "Templates" and suffix == ".xml":
                Add("xml", path, [path], [path])
            elif top == "Animations" and suffix == ".json":
                Add("json", path, [path], [path])
            elif top == "Art" and len(parts) == 3 and suffix == ".svg":
                atlases.setdefault(parts[1], []).append(path)
            elif top == "Pictures" and suffix == ".svg":
                picture = rest[:-len(suffix)] + ".png"
                Add("picture", path, [path], [picture, picture + ".atlas"])
            elif top == "Shapes" and flat and suffix == ".svg":
                shapes.append(path)
            elif top == "Music" and flat and suffix == ".abc":
                Add("music", path, [path], [f"Music/{parts[1][:-4]}.ogg"])
            elif top == "Sounds" and flat and suffix == ".sound":
                Add("sound", path, [path], [f"Sounds/{parts[1][:-6]}.wav"])
            elif top == "Data":
                Add("copy", path, [path], [rest])
            elif top in ("Settings", "Tables", "Texts", "Templates", "Animations", "Art", "Pictures", "Shapes",
                         "Music", "Sounds"):
                self.errors.append(ContentError(path, f"does not belong in {top}/ (see docs/content.md)"))

        if texts:
            Add("texts", "Texts", texts, ["Local/StaticData/localize.json"])
        for atlas, members in sorted(atlases.items()):
            Add("atlas", f"Art/{atlas}", members + shapes, [f"Local/SpriteAtlas/{atlas}.atlas"], atlas=atlas,
                shapes=shapes)
        for name, job in jobs.items():
            if job["kind"] == "picture":
                job["inputs"] += [(p, sources[p][0], sources[p][1]) for p in shapes]
                job["settings"]["shapes"] = shapes
        jobs["Fonts"] = {"kind": "fonts", "name": "Fonts", "inputs": [], "outputs": ["Fonts/fonts.json"],
                         "settings": {}}

        owners = {}
        for name, job in jobs.items():
            for output in job["outputs"]:
                if output in owners:
                    self.errors.append(ContentError(name, f"makes {output}, which {owners[output]} makes too"))
                owners[output] = name
        return jobs

    # Running ------------------------------------------------------------------------------------------------------

    def _Key(self, job):
        extra = ""
        if job["kind"] == "fonts":
            import fonts

            try:
                chosen = fonts.Choose()
            except MissingTool as error:
                self.errors.append(str(error))
                return None
            job["settings"]["chosen"] = chosen
            extra = [(file, os.stat(file).st_size, os.stat(file).st_mtime_ns)
                     for weights in chosen.values() for file, _index in weights.values()]
        return Digest(self.version, job["kind"], job["settings"], [(p, stamp) for p, _f, stamp in job["inputs"]],
                      extra)

    def _IsCurrent(self, job, key):
        record = self.state["jobs"].get(job["name"])
        return record is not None and record["key"] == key and \
            all((self.out / output).exists() for output in record["outputs"])

    def _RunJobs(self, jobs):
        dirty = []
        for name, job in jobs.items():
            key = self._Key(job)
            if key is None:
                continue
            if self._IsCurrent(job, key):
                job["outputs"] = self.state["jobs"][name]["outputs"]
                continue
            job["key"] = key
            self.state["jobs"].pop(name, None)
            dirty.append(job)
        if not dirty:
            return 0

        self._CheckTools(dirty)
        if self.errors:
            return 0
        context = {"out": str(self.out), "cache": str(self.cache)}
        atlases = [job for job in dirty if job["kind"] == "atlas"]
        others = [job for job in dirty if job["kind"] != "atlas"]
        renders = {}
        for job in atlases:
            shapes = [(p, f) for p, f, _s in job["inputs"] if p.startswith("Shapes/")]
            for path, file, _stamp in job["inputs"]:
                if path.startswith("Art/"):
                    renders[(job["name"], path)] = self._Pool().submit(Guarded, RenderSprite, path, file, shapes,
                                                                       context)
        futures = {job["name"]: self._Pool().submit(Guarded, RunJob, job, context) for job in others}
        for job in atlases:
            sprites = []
            failed = False
            for path, _file, _stamp in job["inputs"]:
                if not path.startswith("Art/"):
                    continue
                outcome, value = renders[(job["name"], path)].result()
                if outcome == "error":
                    self.errors.extend(value)
                    failed = True
                else:
                    sprites.append(value)
            if not failed:
                futures[job["name"]] = self._Pool().submit(Guarded, PackAtlas, job["settings"]["atlas"], sprites,
                                                           context)
        ran = 0
        for job in dirty:
            future = futures.get(job["name"])
            if future is None:
                continue
            outcome, value = future.result()
            if outcome == "error":
                self.errors.extend(value)
                continue
            job["outputs"] = value
            self.state["jobs"][job["name"]] = {"key": job["key"], "outputs": value}
            ran += 1
        return ran

    def _CheckTools(self, dirty):
        """Names the package of each tool that the work to do needs and this machine lacks."""
        import music
        import sounds

        kinds = {job["kind"] for job in dirty}
        checks = []
        if kinds & {"atlas", "picture"}:
            checks.append(CheckRsvg)
        if "music" in kinds:
            checks.append(music.CheckTools)
        if "sound" in kinds:
            checks.append(sounds.CheckTools)
        for check in checks:
            try:
                check()
            except MissingTool as error:
                self.errors.append(str(error))

    def _RemoveStale(self, jobs):
        wanted = {output for job in jobs.values() for output in job["outputs"]}
        for name in list(self.state["jobs"]):
            if name not in jobs:
                del self.state["jobs"][name]
        previous = set(self.state.get("outputs", []))
        for output in sorted(previous - wanted):
            target = self.out / output
            target.unlink(missing_ok=True)
            folder = target.parent
            while folder != self.out and folder.is_dir() and not any(folder.iterdir()):
                folder.rmdir()
                folder = folder.parent
        self.state["outputs"] = sorted(wanted)


def CheckRsvg():
    if shutil.which("rsvg-convert") is None:
        raise MissingTool("rsvg-convert", "librsvg2-bin")


def ScanFolder(root):
    """{path relative to root, with /: stamp} of every file below root, hidden ones aside."""
    found = {}
    for folder, folders, names in os.walk(root):
        folders[:] = sorted(name for name in folders if not name.startswith(".") and name != "__pycache__")
        for name in names:
            if name.startswith("."):
                continue
            full = os.path.join(folder, name)
            info = os.stat(full)
            found[os.path.relpath(full, root).replace(os.sep, "/")] = f"f:{info.st_size}:{info.st_mtime_ns}"
    return found


# Work done in the pool. Each returns ("ok", value) or ("error", [messages]), since exceptions with extra fields do
# not cross processes whole.

def Guarded(function, *arguments):
    try:
        return "ok", function(*arguments)
    except (ContentError, MissingTool) as error:
        return "error", [str(error)]
    except ExceptionGroup as group:
        return "error", [str(error) for error in group.exceptions]


def RunGenerator(root, name, files, staging):
    import generators

    try:
        reads, globs, written = generators.Run(root, name, files, staging)
    except (ContentError, ValueError) as error:
        return "error", [str(error)]
    return "ok", (reads, globs, {path: FileDigest(os.path.join(staging, path)) for path in written})


def RunJob(job, context):
    out = Path(context["out"])
    kind = job["kind"]
    inputs = job["inputs"]
    if kind in ("json", "xml", "copy"):
        (path, file, _stamp), = inputs
        data = Path(file).read_bytes()
        if kind == "json":
            CheckJson(path, data)
        elif kind == "xml":
            CheckXml(path, data)
        WriteAtomically(out / job["outputs"][0], data)
    elif kind == "texts":
        import texts

        table, errors = texts.Merge([(path, file) for path, file, _stamp in inputs])
        if errors:
            raise ExceptionGroup("texts", errors)
        WriteAtomically(out / job["outputs"][0], json.dumps(table, ensure_ascii=False, indent=1))
    elif kind == "picture":
        BuildPicture(job, out)
    elif kind == "music":
        import music

        (path, file, _stamp), = inputs
        target = out / job["outputs"][0]
        target.parent.mkdir(parents=True, exist_ok=True)
        temporary = target.with_name(".tmp-" + target.name)
        music.Build(path, file, str(temporary))
        os.replace(temporary, target)
    elif kind == "sound":
        import sounds

        (path, file, _stamp), = inputs
        target = out / job["outputs"][0]
        target.parent.mkdir(parents=True, exist_ok=True)
        temporary = target.with_name(".tmp-" + target.name)
        sounds.Build(path, file, str(temporary))
        os.replace(temporary, target)
    elif kind == "fonts":
        return BuildFonts(job, out)
    return job["outputs"]


def CheckJson(source, data):
    try:
        json.loads(data.decode("utf-8"))
    except UnicodeDecodeError:
        raise ContentError(source, "not UTF-8 text") from None
    except json.JSONDecodeError as error:
        raise ContentError(source, f"not valid JSON: {error.msg} (column {error.colno})", error.lineno) from None


def CheckXml(source, data):
    import xml.etree.ElementTree as ET

    try:
        ET.fromstring(data)
    except ET.ParseError as error:
        raise ContentError(source, f"not well-formed XML: {XmlReason(error)}", error.position[0]) from None


def _Shapes(job):
    import drawings

    return drawings.ReadShapes([(p, f) for p, f, _s in job["inputs"] if p.startswith("Shapes/")])


def BuildPicture(job, out):
    import io

    import drawings
    from PIL import Image

    path, file, _stamp = job["inputs"][0]
    svg, _scale, size, pivot, slice_borders = drawings.Resolve(path, file, _Shapes(job))
    image = Image.open(io.BytesIO(drawings.Render(path, svg))).convert("RGBA")
    image = drawings.Bleed(image, 2)
    picture, record_path = job["outputs"]
    record = {"pages": [{"image": os.path.basename(picture), "width": image.width, "height": image.height}],
              "sprites": {"": drawings.SpriteRecord(0, [0, 0, image.width, image.height], size, pivot,
                                                    slice_borders)}}
    WriteAtomically(out / picture, drawings.PngBytes(image))
    WriteAtomically(out / record_path, json.dumps(record, indent=1))


def RenderSprite(path, file, shape_files, context):
    """Renders one sprite of an atlas with its padding, bled, into the render cache (reused while the drawing and
    the shapes it uses are unchanged). Returns what packing needs."""
    import io

    import drawings
    from PIL import Image

    shapes = drawings.ReadShapes(shape_files)
    svg, scale, size, pivot, slice_borders = drawings.Resolve(path, file, shapes)
    key = drawings.RenderKey(svg + f"|{drawings.PADDING}")
    cached = Path(context["cache"]) / "renders" / f"{key}.png"
    if not cached.exists():
        image = Image.open(io.BytesIO(drawings.Render(path, svg))).convert("RGBA")
        padded = Image.new("RGBA", (image.width + 2 * drawings.PADDING, image.height + 2 * drawings.PADDING))
        padded.paste(image, (drawings.PADDING, drawings.PADDING))
        WriteAtomically(cached, drawings.PngBytes(drawings.Bleed(padded, drawings.PADDING + 1)))
    name = os.path.splitext(os.path.basename(path))[0]
    return {"name": name, "source": path, "render": str(cached), "size": size, "pivot": pivot,
            "slice": slice_borders}


def PackAtlas(atlas, sprites, context):
    import drawings
    from PIL import Image

    out = Path(context["out"])
    images = [Image.open(sprite["render"]) for sprite in sprites]
    try:
        pages, places = drawings.PackPages([image.size for image in images])
    except ValueError as error:
        sprite = sprites[error.args[0]]
        raise ContentError(sprite["source"], f"is too large for an atlas page of {drawings.MAX_PAGE} pixels; "
                                             "give it a smaller data-scale or make it a picture") from None
    canvases = [Image.new("RGBA", page, (0, 0, 0, 0)) for page in pages]
    record = {"pages": [], "sprites": {}}
    for sprite, image, (page, x, y) in zip(sprites, images, places):
        canvases[page].paste(image, (x, y))
        pad = drawings.PADDING
        rect = [x + pad, y + pad, image.width - 2 * pad, image.height - 2 * pad]
        record["sprites"][sprite["name"]] = drawings.SpriteRecord(page, rect, sprite["size"], sprite["pivot"],
                                                                  sprite["slice"])
    outputs = []
    for index, (canvas, (width, height)) in enumerate(zip(canvases, pages)):
        image_name = f"{atlas}_{index}.png"
        WriteAtomically(out / "Local/SpriteAtlas" / image_name, drawings.PngBytes(canvas))
        record["pages"].append({"image": image_name, "width": width, "height": height})
        outputs.append(f"Local/SpriteAtlas/{image_name}")
    record["sprites"] = dict(sorted(record["sprites"].items()))
    WriteAtomically(out / f"Local/SpriteAtlas/{atlas}.atlas", json.dumps(record, indent=1))
    return [f"Local/SpriteAtlas/{atlas}.atlas"] + outputs


def BuildFonts(job, out):
    import fonts

    chosen = job["settings"]["chosen"]
    names, outputs = {}, []
    for weights in chosen.values():
        for file, _index in weights.values():
            if file in names:
                continue
            name = os.path.basename(file)
            names[file] = name
            target = out / "Fonts" / name
            target.parent.mkdir(parents=True, exist_ok=True)
            temporary = target.with_name(".tmp-" + name)
            shutil.copyfile(file, temporary)
            os.replace(temporary, target)
            outputs.append(f"Fonts/{name}")
    WriteAtomically(out / "Fonts/fonts.json", json.dumps(fonts.Description(chosen, names), indent=1))
    return ["Fonts/fonts.json"] + outputs


if __name__ == "__main__":
    sys.exit(Main())
