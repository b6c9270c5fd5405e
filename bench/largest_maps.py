#!/usr/bin/env python3
"""Writes the largest maps the description limits let through, for the speed table's time and peak.

Usage: bench/largest_maps.py OUTDIR  ->
  OUTDIR/dungeon-most-rooms.txt     10 000 labelled rooms on a grid, 9 999 connections (a chain of rows
                                    joined at their ends), every room with a feature
  OUTDIR/hexcrawl-most-hexes-soft.txt   1 000 000 hexes in 1 000 zones, one row of 1 000 hexes each,
  OUTDIR/hexcrawl-most-hexes-sharp.txt  every row of another terrain than its neighbours; blur on and off
Time and peak: /usr/bin/time -v quorvel FILE -o out.svg (wall clock, "Maximum resident set size")."""
import os
import sys

ROOMS = 10000          # rooms and connect blocks: 10 000 each at most
PER_ROW = 100
SIDE = 1000            # hexes of the whole description: 1 000 000 at most
TERRAINS = ["plains", "forest", "hills", "water", "mountains", "swamp", "farmland", "grassland", "desert", "marsh"]


def dungeon():
    lines = ['map dungeon "Most Rooms"', "  compass: tr", "  scale: 5 ft br", ""]
    for i in range(ROOMS):
        col, row = i % PER_ROW, i // PER_ROW
        lines += ["room r%d 3x3 pos: %d,%d" % (i, col * 6, row * 6), "  label: Room %d" % i]
        lines.append("  stairs: down east" if i % 2 else "  window: n")
    for i in range(1, ROOMS):
        col, row = i % PER_ROW, i // PER_ROW
        # Along each row, and down at the row's start, so every connection joins neighbours.
        prev = i - 1 if col else i - PER_ROW
        lines += ["connect:", "  from: r%d" % prev, "    door:", "      type: %s" % ("open" if i % 2 else "closed"),
                  "  to: r%d" % i]
    return "\n".join(lines) + "\n"


def hexcrawl(blur):
    lines = ['map hexcrawl "Most Hexes"', "  coords: on", "  compass: tr", "  scale: 6 mi bl", "  blur: %s" % blur, ""]
    for row in range(SIDE):
        # One zone per row, each of another terrain than its neighbours: every hex lies on an edge
        # between terrains, the most a soft edge can draw.
        lines += ["zone (0,%d) (%d,%d)" % (row, SIDE - 1, row), "  terrain: %s" % TERRAINS[row % len(TERRAINS)]]
    return "\n".join(lines) + "\n"


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    maps = {"dungeon-most-rooms.txt": dungeon(), "hexcrawl-most-hexes-soft.txt": hexcrawl("on"),
            "hexcrawl-most-hexes-sharp.txt": hexcrawl("off")}
    for name, text in maps.items():
        with open(os.path.join(out, name), "w") as f:
            f.write(text)


main()
