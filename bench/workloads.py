#!/usr/bin/env python3
"""Writes the descriptions quorvel's speed figures are measured on, so every figure names the same work.

Usage:
  bench/workloads.py dungeon N OUTDIR          OUTDIR/rooms-N.txt: a dungeon of N labelled rooms (sizes 2 to 6
                                               squares), a local spanning tree of connections plus about N/3
                                               loops; OUTDIR/rooms-N.dot: the same rooms and connections as a
                                               Graphviz graph, for timing beside `dot -Tsvg`
  bench/workloads.py hexcrawl N on|off OUT     OUT: a hexcrawl sheet of about N hexes (bands of plains, N/40
                                               terrain zones, six countries with capitals, labelled towns,
                                               roads, rivers and paths), soft edges on or off
  bench/workloads.py largest OUTDIR            the largest maps the description limits let through:
                                               OUTDIR/dungeon-most-rooms.txt (10 000 labelled rooms on a grid,
                                               9 999 connections, every room with a feature) and
                                               OUTDIR/hexcrawl-most-hexes-soft.txt, -sharp.txt (1 000 000
                                               hexes in 1 000 zones of one row each, every row of another
                                               terrain than its neighbours; blur on and off)

Every map comes from a fixed seed: the same command writes the same bytes on every machine, so a figure
measured today can be measured again on the same work.
"""
import math
import os
import random
import sys

DUNGEON_SEED = 42
HEXCRAWL_SEED = 7

# The description limits: 10 000 rooms and connect blocks, 1 000 000 hexes in all.
MOST_ROOMS = 10000
MOST_ROOMS_PER_ROW = 100
MOST_HEXES_SIDE = 1000

HEX_TERRAINS = ["forest", "hills", "water", "mountains", "swamp", "farmland", "grassland", "desert", "marsh",
                "jungle"]
STRIPE_TERRAINS = ["plains", "forest", "hills", "water", "mountains", "swamp", "farmland", "grassland", "desert",
                   "marsh"]


def write(path, lines):
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


# Dungeons beside Graphviz graphs

def dungeon_graph(rooms, seed=DUNGEON_SEED):
    """Room sizes and connections: each room joined to one of the six before it, then a few loops."""
    r = random.Random(seed)
    edges = [(r.randrange(max(0, i - 6), i), i) for i in range(1, rooms)]
    for _ in range(rooms // 3):
        a = r.randrange(rooms)
        b = min(rooms - 1, a + r.randint(2, 8))
        if a != b and (a, b) not in edges:
            edges.append((a, b))
    sizes = [(r.randint(2, 6), r.randint(2, 6)) for _ in range(rooms)]
    return sizes, edges


def dungeon(rooms, out):
    os.makedirs(out, exist_ok=True)
    sizes, edges = dungeon_graph(rooms)
    description = ['map dungeon "Bench %d"' % rooms]
    for i, (w, h) in enumerate(sizes):
        description += ["room r%d %dx%d" % (i, w, h), "  label: Room %d" % i]
    for a, b in edges:
        description += ["connect:", "  from: r%d" % a, "  to: r%d" % b]
    write(os.path.join(out, "rooms-%d.txt" % rooms), description)
    graph = ["graph G {", " node [shape=box];"]
    graph += [' r%d [label="Room %d", width=%d, height=%d];' % (i, i, w, h) for i, (w, h) in enumerate(sizes)]
    graph += [" r%d -- r%d;" % e for e in edges] + ["}"]
    write(os.path.join(out, "rooms-%d.dot" % rooms), graph)


# Hexcrawl sheets

def axial(col, row):
    """Offset coordinates (even rows unshifted) as the axial ones a description names."""
    return col - (row >> 1), row


def point(col, row):
    return "(%d,%d)" % axial(col, row)


def hexcrawl(hexes, blur, out):
    r = random.Random(HEXCRAWL_SEED)
    side = max(4, math.isqrt(hexes - 1) + 1)
    lines = ['map hexcrawl "Hex %d"' % hexes, "  coords: on", "  compass: tr", "  scale: 6 mi bl", "  blur: %s" % blur,
             ""]
    band = 20
    last_even_row = side - 1 if (side - 1) % 2 == 0 else side - 2
    for top in range(0, side, band):  # bands of plains, each overlapping the next by one row
        lines += ["zone %s %s" % (point(0, top), point(side - 1, min(last_even_row, top + band))),
                  "  terrain: plains"]
    for i in range(max(1, hexes // 40)):  # terrain zones scattered over the plains
        w, h = r.randint(2, 10), r.randint(2, 7)
        c0, r0 = r.randrange(0, side - 1), r.randrange(0, side - 1)
        c1, r1 = min(side - 1, c0 + w), min(side - 1, r0 + h)
        lines += ["zone %s %s" % (point(c0, r0), point(c1, r1)), "  terrain: %s" % r.choice(HEX_TERRAINS)]
        if i % 4 == 0:
            lines.append('  label: "Blob %d"' % i)
    for k in range(6):  # countries, each a zone with its capital
        w = max(3, side // 4)
        c0, r0 = r.randrange(0, side - w), r.randrange(0, side - w)
        lines += ["country: Realm%d" % k, "  zone %s %s" % (point(c0, r0), point(c0 + w - 1, r0 + w - 1)),
                  "  hex %d,%d" % axial(c0 + w // 2, r0 + w // 2), "    label: Capital %d" % k]
    lines.append("")
    for k in range(1 + hexes // 3000):  # single labelled hexes
        c, row = r.randrange(side), r.randrange(side)
        lines += ["hex %d,%d" % axial(c, row), "  terrain: %s" % r.choice(HEX_TERRAINS), "  label: Town %d" % k]

    def route(kind, k):
        points = [point(r.randrange(side), r.randrange(side)) for _ in range(5)]
        return ["%s: %s" % (kind, " ".join(points)), "  name: %s %d" % (kind.title(), k)]

    for k in range(2 + hexes // 20000):
        lines += route("road", k)
    for k in range(1 + hexes // 30000):
        lines += route("river", k)
    for k in range(1 + hexes // 50000):
        lines += route("path", k)
    write(out, lines)


# The largest maps the limits allow

def most_rooms():
    lines = ['map dungeon "Most Rooms"', "  compass: tr", "  scale: 5 ft br", ""]
    for i in range(MOST_ROOMS):
        col, row = i % MOST_ROOMS_PER_ROW, i // MOST_ROOMS_PER_ROW
        lines += ["room r%d 3x3 pos: %d,%d" % (i, col * 6, row * 6), "  label: Room %d" % i,
                  "  stairs: down east" if i % 2 else "  window: n"]
    for i in range(1, MOST_ROOMS):
        col = i % MOST_ROOMS_PER_ROW
        # Along each row, and down at the row's start, so every connection joins neighbours.
        before = i - 1 if col else i - MOST_ROOMS_PER_ROW
        lines += ["connect:", "  from: r%d" % before, "    door:", "      type: %s" % ("open" if i % 2 else "closed"),
                  "  to: r%d" % i]
    return lines


def most_hexes(blur):
    lines = ['map hexcrawl "Most Hexes"', "  coords: on", "  compass: tr", "  scale: 6 mi bl", "  blur: %s" % blur, ""]
    for row in range(MOST_HEXES_SIDE):
        # One zone per row, each of another terrain than its neighbours: every hex lies on an edge
        # between terrains, the most a soft edge can draw.
        lines += ["zone (0,%d) (%d,%d)" % (row, MOST_HEXES_SIDE - 1, row),
                  "  terrain: %s" % STRIPE_TERRAINS[row % len(STRIPE_TERRAINS)]]
    return lines


def largest(out):
    os.makedirs(out, exist_ok=True)
    write(os.path.join(out, "dungeon-most-rooms.txt"), most_rooms())
    write(os.path.join(out, "hexcrawl-most-hexes-soft.txt"), most_hexes("on"))
    write(os.path.join(out, "hexcrawl-most-hexes-sharp.txt"), most_hexes("off"))


def main(argv):
    if len(argv) == 4 and argv[1] == "dungeon":
        dungeon(int(argv[2]), argv[3])
    elif len(argv) == 5 and argv[1] == "hexcrawl" and argv[3] in ("on", "off"):
        hexcrawl(int(argv[2]), argv[3], argv[4])
    elif len(argv) == 3 and argv[1] == "largest":
        largest(argv[2])
    else:
        sys.exit(__doc__.split("\n\n")[1])


if __name__ == "__main__":
    main(sys.argv)
