"""Stage layouts: each Stages/StageData_<id>.json is checked and becomes the battle's layout asset of that stage,
Local/StageDataVariant/W<world>/StageData_<id>.json, where the world is the stage id's thousands."""

import json
import math
import re


def _fail(path, message):
    raise ValueError(f"{path}: {message}")


def _check(path, stage_id, layout):
    if layout.get("stageId") != stage_id:
        _fail(path, f"stageId {layout.get('stageId')} differs from the file name's {stage_id}")
    routes = layout.get("routes") or []
    if not routes:
        _fail(path, "a stage needs a route")
    for r, route in enumerate(routes):
        lines = route.get("lines") or []
        if not 1 <= len(lines) <= 3:
            _fail(path, f"route {r} has {len(lines)} sub-routes; one to three are allowed")
        for line in lines:
            if len(line) < 2:
                _fail(path, f"route {r} has a sub-route of fewer than two points")
            if len({tuple(p) for p in line}) != len(line):
                _fail(path, f"route {r} repeats a point")
    slots = layout.get("slots") or []
    for i, a in enumerate(slots):
        if a.get("areaType", 0) not in range(5):
            _fail(path, f"slot {i} has area type {a.get('areaType')}")
        for j in range(i):
            b = slots[j]
            if math.dist(a["position"], b["position"]) <= 100:
                _fail(path, f"slots {j} and {i} are 100 or less apart")
    waves = layout.get("waves") or []
    if not waves:
        _fail(path, "a stage needs a wave")
    for w, wave in enumerate(waves):
        for group in wave.get("enemy", []):
            route = group.get("routeIndex", 0)
            if not 0 <= route < len(routes):
                _fail(path, f"wave {w} names route {route}")
            for sub in range(3):
                if group.get(f"enemyId{sub}", 0) > 0 and sub >= len(routes[route]["lines"]):
                    _fail(path, f"wave {w} sends an enemy on sub-route {sub} of route {route}, which has none")


def generate(content, out):
    for path in content.files("Stages/*.json"):
        found = re.search(r"StageData_(\d+)\.json$", path)
        if not found:
            _fail(path, "a stage layout is named StageData_<stage id>.json")
        stage_id = int(found.group(1))
        layout = json.loads(content.read(path))
        _check(path, stage_id, layout)
        out.write(f"Data/Local/StageDataVariant/W{stage_id // 1000}/StageData_{stage_id}.json",
                  json.dumps(layout, separators=(",", ":")))
