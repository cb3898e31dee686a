"""Drawings: SVG sources made whole with the shared shapes, rendered, bled and packed into atlas pages.

One SVG unit is one pixel of the 1280 x 720 screen; a drawing is rendered at its scale (1.5 unless it says otherwise), so
its sprite keeps its size in units while its pixels stay sharp in a 1920 x 1080 window.
"""

import copy
import hashlib
import io
import re
import subprocess
import xml.etree.ElementTree as ET

from errors import ContentError, LineOf, XmlReason

SVG = "http://www.w3.org/2000/svg"
XLINK = "http://www.w3.org/1999/xlink"
ET.register_namespace("", SVG)
ET.register_namespace("xlink", XLINK)

DEFAULT_SCALE = 1.5
# Transparent pixels kept around each sprite on a page, so that bilinear sampling at a sprite's edge never reaches
# its neighbour; the bled colour fills them.
PADDING = 2
MAX_PAGE = 2048

HREFS = ("href", f"{{{XLINK}}}href")
URL_REFERENCE = re.compile(r"url\(\s*['\"]?#([^)'\"\s]+)['\"]?\s*\)")


def ReadShapes(shape_files):
    """Returns {id: (element, source)} of every element with an id in the shape files."""
    shapes = {}
    for source, path in shape_files:
        root = _Parse(source, path)
        for element in root.iter():
            name = element.get("id")
            if name is None:
                continue
            if name in shapes:
                raise ContentError(source, f"shape #{name} is already defined in {shapes[name][1]}",
                                   LineOf(path, f'id="{name}"'))
            shapes[name] = (element, source)
    return shapes


def _Parse(source, path):
    try:
        return ET.parse(path).getroot()
    except ET.ParseError as error:
        raise ContentError(source, f"not well-formed XML: {XmlReason(error)}", error.position[0]) from None


def _References(element):
    """The ids an element and its children point at through href or url(#...)."""
    for node in element.iter():
        for name in HREFS:
            value = node.get(name)
            if value and value.startswith("#"):
                yield value[1:]
        for name, value in node.attrib.items():
            if name not in HREFS:
                yield from URL_REFERENCE.findall(value)


def Resolve(source, path, shapes):
    """Reads a drawing and copies in every shape it uses, directly or through another shape.

    Returns (svg text ready to render, scale, size in units, pivot, slice).
    """
    root = _Parse(source, path)
    if root.tag != f"{{{SVG}}}svg":
        raise ContentError(source, "the root element is not an SVG <svg>", 1)
    view_box = root.get("viewBox")
    try:
        min_x, min_y, width, height = (float(part) for part in re.split(r"[\s,]+", (view_box or "").strip()))
    except ValueError:
        raise ContentError(source, "the <svg> needs a viewBox of four numbers: its size in units",
                           LineOf(path, "<svg")) from None
    if width <= 0 or height <= 0:
        raise ContentError(source, "the viewBox has no area", LineOf(path, "viewBox"))

    scale = _Number(source, path, root, "data-scale", DEFAULT_SCALE)
    if scale <= 0:
        raise ContentError(source, "data-scale must be above 0", LineOf(path, "data-scale"))
    pivot_value = root.get("data-pivot")
    if pivot_value is None:
        pivot = [0.5, 0.5]
    elif pivot_value == "origin":
        # The pivot runs from the bottom left; SVG's y runs down.
        pivot = [-min_x / width, (min_y + height) / height]
    else:
        raise ContentError(source, f'data-pivot is "origin" or absent, not "{pivot_value}"', LineOf(path, "data-pivot"))
    slice_value = root.get("data-slice")
    slice_borders = [0, 0, 0, 0]
    if slice_value is not None:
        try:
            slice_borders = [float(part) for part in slice_value.split()]
        except ValueError:
            slice_borders = []
        if len(slice_borders) != 4 or any(border < 0 for border in slice_borders):
            raise ContentError(source, "data-slice is four borders in units: left top right bottom",
                               LineOf(path, "data-slice"))
        slice_borders = [_Plain(border) for border in slice_borders]

    _CopyShapes(source, path, root, shapes)
    pixels = (max(1, round(width * scale)), max(1, round(height * scale)))
    root.set("width", str(pixels[0]))
    root.set("height", str(pixels[1]))
    root.set("preserveAspectRatio", "none")
    text = ET.tostring(root, encoding="unicode")
    return text, scale, [_Plain(width), _Plain(height)], pivot, slice_borders


def _Number(source, path, root, name, default):
    value = root.get(name)
    if value is None:
        return default
    try:
        return float(value)
    except ValueError:
        raise ContentError(source, f'{name} is a number, not "{value}"', LineOf(path, name)) from None


def _Plain(number):
    return int(number) if float(number).is_integer() else number


def _CopyShapes(source, path, root, shapes):
    defined = {element.get("id") for element in root.iter() if element.get("id") is not None}
    wanted = list(_References(root))
    copied = []
    while wanted:
        name = wanted.pop()
        if name in defined:
            continue
        if name not in shapes:
            raise ContentError(source, f"uses #{name}, which neither this drawing nor any shape defines",
                               LineOf(path, f"#{name}"))
        element = copy.deepcopy(shapes[name][0])
        defined.update(node.get("id") for node in element.iter() if node.get("id") is not None)
        copied.append(element)
        wanted.extend(_References(element))
    if copied:
        defs = ET.Element(f"{{{SVG}}}defs")
        defs.extend(copied)
        root.insert(0, defs)


def Render(source, svg_text):
    """Renders resolved SVG text with rsvg-convert. Returns the PNG bytes."""
    result = subprocess.run(["rsvg-convert", "--format=png"], input=svg_text.encode(), capture_output=True)
    if result.returncode != 0:
        raise ContentError(source, "rsvg-convert failed: " + result.stderr.decode(errors="replace").strip())
    return result.stdout


def RenderKey(svg_text):
    return hashlib.sha256(svg_text.encode()).hexdigest()


def Bleed(image, rings):
    """Gives transparent pixels next to visible ones the average colour of those neighbours, ring by ring, so that
    bilinear sampling across a sprite's edge blends towards its own colour, never towards black. Alpha is kept.

    Nearly transparent pixels get the same treatment: the renderer stores their colour with too little precision to
    be right (a pixel of alpha 1 can only be full red or none), and filtering would smear that noise over the edge.
    """
    import numpy
    from PIL import Image

    pixels = numpy.asarray(image.convert("RGBA"), dtype=numpy.float64).copy()
    alpha = pixels[:, :, 3]
    height, width = alpha.shape

    def Spread(weight, colour):
        """The weighted sums over each pixel's 3 x 3 neighbourhood."""
        padded_weight = numpy.pad(weight, 1)
        padded_colour = numpy.pad(colour * weight[:, :, None], ((1, 1), (1, 1), (0, 0)))
        total_weight = numpy.zeros_like(weight)
        total_colour = numpy.zeros((height, width, 3))
        for dy in (0, 1, 2):
            for dx in (0, 1, 2):
                total_weight += padded_weight[dy:dy + height, dx:dx + width]
                total_colour += padded_colour[dy:dy + height, dx:dx + width]
        return total_weight, total_colour

    total_weight, total_colour = Spread(alpha / 255.0, pixels[:, :, :3])
    faint = (alpha > 0) & (alpha < 64)
    pixels[:, :, :3][faint] = total_colour[faint] / total_weight[faint][:, None]

    known = alpha > 0
    weight = numpy.where(known, alpha / 255.0, 0.0)
    for _ in range(rings):
        if known.all():
            break
        total_weight, total_colour = Spread(weight, pixels[:, :, :3])
        fresh = ~known & (total_weight > 0)
        pixels[:, :, :3][fresh] = total_colour[fresh] / total_weight[fresh][:, None]
        # The new ring counts as fully weighted for the next, so the colour keeps spreading outwards.
        weight[fresh] = 1.0
        known |= fresh
    return Image.fromarray(pixels.round().clip(0, 255).astype(numpy.uint8), "RGBA")


def PackPages(sizes, max_page=MAX_PAGE):
    """Places boxes of the given (width, height) on as few pages as it can.

    Returns (pages [(width, height)], places [(page, x, y)]). Each page is the smallest power-of-two size that holds
    what is put on it; boxes that do not fit on one largest page go on to the next.
    """
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0], i))
    for index in order:
        if sizes[index][0] > max_page or sizes[index][1] > max_page:
            raise ValueError(index)
    places = [None] * len(sizes)
    pages = []
    remaining = order
    while remaining:
        area = sum(sizes[i][0] * sizes[i][1] for i in remaining)
        chosen = None
        for page_width, page_height in _Candidates(max_page):
            if page_width * page_height < area:
                continue
            fitted = _Skyline(page_width, page_height, [sizes[i] for i in remaining])
            if all(spot is not None for spot in fitted):
                chosen = (page_width, page_height, fitted)
                break
        if chosen is None:
            fitted = _Skyline(max_page, max_page, [sizes[i] for i in remaining])
            chosen = (max_page, max_page, fitted)
        page_width, page_height, fitted = chosen
        left = []
        for index, spot in zip(remaining, fitted):
            if spot is None:
                left.append(index)
            else:
                places[index] = (len(pages), spot[0], spot[1])
        pages.append((page_width, page_height))
        remaining = left
    return pages, places


def _Candidates(max_page):
    sides = []
    side = 16
    while side <= max_page:
        sides.append(side)
        side *= 2
    return sorted(((w, h) for w in sides for h in sides if h <= w <= 2 * h or w <= h <= 2 * w),
                  key=lambda size: (size[0] * size[1], -size[0]))


def _Skyline(page_width, page_height, boxes):
    """Bottom-left skyline packing. Returns a spot (x, y from the top) or None for each box, in order."""
    skyline = [(0, 0, page_width)]  # segments (x, y, width), y being the filled depth from the top
    spots = []
    for box_width, box_height in boxes:
        best = None
        for start in range(len(skyline)):
            x = skyline[start][0]
            if x + box_width > page_width:
                break
            y, span, reach = 0, 0, start
            while span < box_width:
                y = max(y, skyline[reach][1])
                span += skyline[reach][2]
                reach += 1
            if y + box_height <= page_height and (best is None or (y, x) < (best[1], best[0])):
                best = (x, y)
        if best is None:
            spots.append(None)
            continue
        spots.append(best)
        x, y = best
        top = y + box_height
        updated = []
        for segment_x, segment_y, segment_width in skyline:
            segment_end = segment_x + segment_width
            if segment_end <= x or segment_x >= x + box_width:
                updated.append((segment_x, segment_y, segment_width))
                continue
            if segment_x < x:
                updated.append((segment_x, segment_y, x - segment_x))
            if segment_end > x + box_width:
                updated.append((x + box_width, segment_y, segment_end - x - box_width))
        updated.append((x, top, box_width))
        updated.sort()
        merged = []
        for segment in updated:
            if merged and merged[-1][1] == segment[1] and merged[-1][0] + merged[-1][2] == segment[0]:
                merged[-1] = (merged[-1][0], segment[1], merged[-1][2] + segment[2])
            else:
                merged.append(segment)
        skyline = merged
    return spots


def SpriteRecord(page, rect, size, pivot, slice_borders):
    return {"page": page, "rect": rect, "size": size, "pivot": [round(p, 6) for p in pivot], "slice": slice_borders}


def PngBytes(image):
    stream = io.BytesIO()
    image.save(stream, format="PNG", optimize=False, compress_level=6)
    return stream.getvalue()
