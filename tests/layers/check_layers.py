#!/usr/bin/env python3
"""Fails when a source file includes a header of a higher layer.

The folders of src/ form one order, lowest first; a folder may include its own
headers and those of lower folders only. The platform's widget parts
(platform/ui, then the grid control platform/spread, which uses ui's text
entry) stand above the rest of the platform, and the
folders that must work without Qt Widgets may include neither those parts nor
a Qt Widgets header.

    check_layers.py <src folder> [<Qt Widgets include folder>]
"""
import os
import re
import sys

# Lowest first. A path names the folder a file lies in (its longest match).
ORDER = [
    "platform",
    "platform/ui", "platform/spread",
    "foundation", "project", "projectfile", "calc", "grid", "fitting", "dialogs",
    "drawing/model", "drawing/render", "drawing/edit", "drawing/editor",
    "output", "shell", "app",
]
RANK = {folder: rank for rank, folder in enumerate(ORDER)}
WIDGET_PARTS = {"platform/ui", "platform/spread"}

# Folders built without Qt Widgets (their libraries link the platform core alone).
NO_WIDGETS = {"platform", "foundation", "project", "projectfile", "calc", "drawing/model"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def folder_of(path):
    """The layer folder of a path under src/ ("calc/modKeisan.h" → "calc")."""
    best = None
    for folder in ORDER:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def main():
    src = os.path.abspath(sys.argv[1])
    widget_headers = set()
    if len(sys.argv) > 2 and os.path.isdir(sys.argv[2]):
        widget_headers = set(os.listdir(sys.argv[2]))
    faults = []
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(root, name)
            relative = os.path.relpath(path, src).replace(os.sep, "/")
            here = folder_of(relative)
            if here is None:
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    quote, target = m.groups()
                    where = f"{relative}:{number}: {line.strip()}"
                    if quote == "<":
                        if here in NO_WIDGETS and target.split("/")[-1] in widget_headers:
                            faults.append(f"{where}  (Qt Widgets in {here}, which builds without them)")
                        continue
                    there = folder_of(target)
                    if there is None or there == here:
                        continue
                    if here in NO_WIDGETS and there in WIDGET_PARTS:
                        faults.append(f"{where}  ({here} builds without Qt Widgets, {there} is widgets)")
                        continue
                    if RANK[there] > RANK[here]:
                        faults.append(f"{where}  ({here} must not include {there}, a higher layer)")
                    elif RANK[there] == RANK[here]:
                        faults.append(f"{where}  ({here} and {there} are separate parts)")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layer order")
        return 1
    print("layer order kept")
    return 0


if __name__ == "__main__":
    sys.exit(main())
