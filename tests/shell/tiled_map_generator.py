"""Writes a Tiled map made from a seed: its orientation and stagger (either
axis and index, hexagonal sides of any length, tiles of odd sizes), tile
sets embedded or in their own files (in other folders, their pictures beside
them or beside the map), image collections, margins and spacing, layers of
one or several tile sets, groups with opacity, visibility and offsets, every
layer encoding, every flip and the hexagonal turns. The same seed always gives the same files.

    generate(seed, folder) -> Generated (the map's path and what it holds
    that the engine does not draw)

The map is then saved again by the editor itself (`save_with_tiled`), so
that what is read is the editor's own output.
"""

import base64
import gzip
import os
import random
import struct
import subprocess
import zlib

H, V, D, R = 0x80000000, 0x40000000, 0x20000000, 0x10000000


class Generated:
    def __init__(self, path, name, undrawn, tilesets):
        self.path = path  # the map file
        self.name = name  # what it shows, for a fixture's folder
        self.undrawn = undrawn  # features the engine says it does not draw
        self.tilesets = tilesets  # the external tile set files, beside the map or below it


def png(width, height, pixels):
    """An 8-bit RGBA PNG of the rows of (r, g, b, a) tuples."""
    raw = b"".join(b"\0" + b"".join(struct.pack("4B", *p) for p in row) for row in pixels)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I",
                                                                        zlib.crc32(kind + body))

    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def sheet_pixels(rng, columns, rows, tw, th, margin, spacing):
    """A sheet whose every tile has its own colour and a gradient across it
    (so a flip or a rectangle one pixel off shows), and magenta between."""
    width = 2 * margin + columns * tw + (columns - 1) * spacing
    height = 2 * margin + rows * th + (rows - 1) * spacing
    pixels = [[(255, 0, 255, 255)] * width for _ in range(height)]
    for r in range(rows):
        for c in range(columns):
            base = (rng.randrange(0, 96), rng.randrange(0, 96), rng.randrange(64, 256))
            for y in range(th):
                for x in range(tw):
                    pixels[margin + r * (th + spacing) + y][margin + c * (tw + spacing) + x] = (
                        base[0] + (159 * x) // max(1, tw - 1),
                        base[1] + (159 * y) // max(1, th - 1), base[2], 255)
    return width, height, pixels


def encode(gids, encoding, width):
    """The data element's attributes and text (after its ">")."""
    if encoding == "xml":
        return ">\n" + "".join('   <tile gid="%d"/>\n' % g if g else "   <tile/>\n"
                               for g in gids) + "  "
    if encoding == "csv":
        rows = [",".join(str(g) for g in gids[i:i + width]) for i in range(0, len(gids), width)]
        return ' encoding="csv">\n' + ",\n".join(rows) + "\n"
    raw = b"".join(struct.pack("<I", g) for g in gids)
    compression = ""
    if encoding == "zlib":
        raw, compression = zlib.compress(raw), ' compression="zlib"'
    elif encoding == "gzip":
        raw, compression = gzip.compress(raw, mtime=0), ' compression="gzip"'
    elif encoding == "zstd":
        raw = subprocess.run(["zstd", "-q", "-c"], input=raw, stdout=subprocess.PIPE,
                             check=True).stdout
        compression = ' compression="zstd"'
    return ' encoding="base64"%s>\n   %s\n  ' % (compression, base64.b64encode(raw).decode())


def chunked(gids, width, height):
    """The data of an infinite map's layer: its cells in one 16 x 16 chunk."""
    cells = [0] * 256
    for y in range(height):
        for x in range(width):
            cells[y * 16 + x] = gids[y * width + x]
    rows = [",".join(str(g) for g in cells[i:i + 16]) for i in range(0, 256, 16)]
    return (' encoding="csv">\n   <chunk x="0" y="0" width="16" height="16">\n' + ",\n".join(rows) +
            "\n</chunk>\n  ")


def generate(seed, folder):
    rng = random.Random(seed)
    os.makedirs(folder, exist_ok=True)
    undrawn = set()
    orientation = rng.choice(
        ["orthogonal", "orthogonal", "isometric", "staggered", "hexagonal", "hexagonal"])
    tw = rng.choice([8, 12, 16])
    th = rng.choice([8, 12, 16]) if orientation != "isometric" else tw // 2
    if rng.random() < 0.3:
        th = tw  # square tiles: every flip
    width, height = rng.randint(1, 6), rng.randint(1, 5)
    attributes = ""
    stagger = []
    if orientation in ("staggered", "hexagonal"):
        # Either axis and index, tile sides of either parity (Tiled lays the
        # grid on even ones), and on hexagonal maps a side of any length the
        # tile holds along its axis.
        axis, index = rng.choice(["x", "y"]), rng.choice(["odd", "even"])
        if rng.random() < 0.3:
            tw += 1
        if rng.random() < 0.3:
            th += 1
        attributes += ' staggeraxis="%s" staggerindex="%s"' % (axis, index)
        stagger = [axis, index]
        if orientation == "hexagonal":
            side = rng.randint(0, tw if axis == "x" else th)
            attributes += ' hexsidelength="%d"' % side
            stagger.append("side%d" % side)
            if axis == "x" and ((tw & ~1) - side) % 2:
                stagger.append("half-pixel")  # its columns fall on half pixels
    names = [orientation] + stagger
    infinite = orientation == "orthogonal" and rng.random() < 0.05
    if infinite:
        undrawn.add("infinite")
        names.append("infinite")
    # Tiled writes every layer of a map in one encoding.
    encoding = rng.choice(["xml", "csv", "base64", "zlib", "gzip", "zstd"])
    names.append(encoding)

    # Tile sets: sheets, embedded or in a file of their own, and now and then
    # an image collection.
    tilesets, files, sheets = [], [], []
    first_gid = 1
    for t in range(rng.randint(1, 3)):
        if t > 0 and rng.random() < 0.2:
            picture = "prop%d.png" % t
            w, h, pixels = sheet_pixels(rng, 1, 1, tw, th, 0, 0)
            open(os.path.join(folder, picture), "wb").write(png(w, h, pixels))
            tilesets.append('<tileset firstgid="%d" name="props%d" tilewidth="%d" tileheight="%d" '
                            'tilecount="1" columns="0">\n  <grid orientation="orthogonal" '
                            'width="1" height="1"/>\n  <tile id="0"><image width="%d" height="%d" '
                            'source="%s"/></tile>\n </tileset>'
                            % (first_gid, t, tw, th, w, h, picture))
            sheets.append((first_gid, 1, False))
            first_gid += 1
            names.append("collection")
            continue
        columns, rows = rng.randint(1, 3), rng.randint(1, 3)
        margin, spacing = rng.choice([0, 0, 1, 2]), rng.choice([0, 0, 1, 3])
        if margin or spacing:
            names.append("margins")
        # Now and then tiles taller than the grid (trees, walls), standing on
        # their cell's bottom.
        sth = th + th // 2 if rng.random() < 0.15 else th
        if sth != th:
            names.append("tall-tiles")
        w, h, pixels = sheet_pixels(rng, columns, rows, tw, sth, margin, spacing)
        count = columns * rows
        body = ('name="sheet%d" tilewidth="%d" tileheight="%d" spacing="%d" margin="%d" '
                'tilecount="%d" columns="%d">\n  <image source="%%s" width="%d" height="%d"/>\n'
                % (t, tw, sth, spacing, margin, count, columns, w, h))
        external = rng.random() < 0.5
        if external:
            sub = rng.choice(["", "sets/", "sets/deep/"])
            os.makedirs(os.path.join(folder, sub), exist_ok=True)
            picture = "sheet%d.png" % t
            open(os.path.join(folder, sub, picture), "wb").write(png(w, h, pixels))
            tsx = "%ssheet%d.tsx" % (sub, t)
            open(os.path.join(folder, tsx), "w").write(
                '<?xml version="1.0" encoding="UTF-8"?>\n<tileset version="1.8" '
                'tiledversion="1.8.2" ' +
                body % picture + "</tileset>\n")
            files.append(tsx)
            tilesets.append('<tileset firstgid="%d" source="%s"/>' % (first_gid, tsx))
            names.append("external-in-folder" if sub else "external")
        else:
            picture = "sheet%d.png" % t
            open(os.path.join(folder, picture), "wb").write(png(w, h, pixels))
            tilesets.append('<tileset firstgid="%d" %s </tileset>' % (first_gid, body % picture))
        sheets.append((first_gid, count, True))
        first_gid += count

    # Tile layers, in groups now and then.
    layers = []
    turned = False
    flips = [0, 0, 0, H, V, H | V]
    if orientation == "hexagonal" and "half-pixel" not in stagger:
        # Turned by 60 (the diagonal bit) and 120 degrees (the fourth bit),
        # mirrored first; not where the columns fall on half pixels, which
        # Tiled's painter rounds by the picture's height (a pixel either way
        # on top of a turn's own cuts).
        flips += [D, R, D | R, D | H, R | V, D | R | H | V]
    elif orientation != "hexagonal" and tw == th:
        flips += [D, D | H, D | V, D | H | V]
    for n in range(rng.randint(1, 3)):
        own = rng.choice([s for s in sheets if s[2]] or sheets)
        mixes = rng.random() < 0.15
        used = set()
        gids = []
        for _ in range(width * height):
            if rng.random() < 0.25:
                gids.append(0)
                continue
            sheet = own
            if mixes and rng.random() < 0.3:
                sheet = rng.choice(sheets)
            used.add(sheet)
            flip = rng.choice(flips)
            if orientation == "hexagonal" and flip & (D | R):
                turned = True
            gids.append((sheet[0] + rng.randrange(sheet[1])) | flip)
        layer_attributes = ""
        if rng.random() < 0.2:
            layer_attributes += ' opacity="%s"' % rng.choice(["0.5", "0.25", "0.8"])
            names.append("opacity")
        visible = rng.random() >= 0.1
        if not visible:
            layer_attributes += ' visible="0"'
        if rng.random() < 0.05:
            layer_attributes += ' offsetx="%d" offsety="3"' % rng.randint(1, 4)
            undrawn.add("offset")
        if rng.random() < 0.05:
            layer_attributes += ' tintcolor="#ff80ff"'
            undrawn.add("tint")
        data = chunked(gids, width, height) if infinite else encode(gids, encoding, width)
        text = (
            ' <layer id="%d" name="layer%d" width="%d" height="%d"%s>\n  <data%s</data>\n </layer>'
                % (n + 1, n, width, height, layer_attributes, data))
        if rng.random() < 0.3:
            group = ""
            if rng.random() < 0.5:
                group += ' opacity="%s"' % rng.choice(["0.5", "0.6"])
            if rng.random() < 0.2:
                group += ' visible="0"'
                visible = False
            if rng.random() < 0.1:
                group += ' offsetx="2" offsety="0"'
                undrawn.add("offset")
            text = ' <group id="%d" name="group%d"%s>\n%s\n </group>' % (20 + n, n, group, text)
            names.append("group")
        if len(used) > 1 and visible:
            undrawn.add("other-tile-set")  # a layer draws from one sheet
        layers.append(text)
    if turned:
        names.append("turned")
    path = os.path.join(folder, "map.tmx")
    with open(path, "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<map version="1.8" tiledversion="1.8.2" '
                'orientation="%s" renderorder="right-down" width="%d" height="%d" tilewidth="%d" '
                'tileheight="%d" infinite="%d"%s nextlayerid="40" nextobjectid="1">\n '
                '%s\n%s\n</map>\n'
                % (orientation, width, height, tw, th, int(infinite), attributes,
                   "\n ".join(tilesets),
                   "\n".join(layers)))
    kinds = []
    for name in names:
        if name not in kinds:
            kinds.append(name)
    return Generated(path, "-".join(kinds), undrawn, files)


def tiled_env():
    return dict(os.environ, QT_QPA_PLATFORM="offscreen",
                XDG_RUNTIME_DIR=os.environ.get("TMPDIR", "/tmp"))


def save_with_tiled(generated):
    """Loads and saves the map and its tile set files with the editor."""
    folder = os.path.dirname(generated.path)
    for tsx in generated.tilesets:
        subprocess.run(["tiled", "--export-tileset", tsx, tsx], cwd=folder, env=tiled_env(),
                       check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
    subprocess.run(["tiled", "--export-map", "map.tmx", "map.tmx"], cwd=folder, env=tiled_env(),
                   check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)


def rasterize(generated, picture):
    # Nearest-pixel sampling, as the engine draws tiles (the same picture for
    # tiles that are not turned).
    subprocess.run(["tmxrasterizer", "--no-smoothing", generated.path, picture], env=tiled_env(),
                   check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
