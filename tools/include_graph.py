#!/usr/bin/env python3
"""Prints the include graph of the game's sources (src/) by layer, the
includes that point up the layers, and the circles among modules (a module
is a header with its source: a .cpp that includes a header another module
includes depends on that module as its header does).

The layers, lowest first; a file may include its own layer, the layers
below it, and the platform from anywhere:

    town_state  definitions  rules  resources  presentation
    town_play = scenes  shell  (the entry points in src/ itself)

The edition's words (resources/game_texts.h and resources/edition.h, which
include only the platform) are reachable from every layer as the platform
is: a town's blank tiles and the loaders' error lines are written in the
player's language.

    tools/include_graph.py           the graph, the upward includes, the circles
    tools/include_graph.py --check   the same; exits 1 if any include points up
                                     or any circle is found

Only includes written with quotes are followed; each is resolved against the
including file's folder, then src/.
"""
import pathlib
import re
import sys
from collections import defaultdict

ROOT = pathlib.Path(__file__).resolve().parent.parent
SRC = ROOT / "src"
LAYERS = {"town_state": 1, "definitions": 2, "rules": 3, "resources": 4, "presentation": 5,
          "town_play": 6, "scenes": 6, "shell": 7, "": 8}
# Headers every layer may include, beside the platform.
EVERYWHERE = {SRC / "resources" / "game_texts.h", SRC / "resources" / "edition.h"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of(path):
    """The top folder of a source under src/ ("" for the entry points)."""
    parts = path.relative_to(SRC).parts
    return parts[0] if len(parts) > 1 else ""


def graph():
    """{file: [included files]} over every source under src/."""
    files = sorted(p for p in SRC.rglob("*") if p.suffix in (".cpp", ".h", ".inc"))
    edges = {}
    for f in files:
        found = []
        for name in INCLUDE.findall(f.read_text(encoding="utf-8", errors="replace")):
            for base in (f.parent, SRC):
                target = (base / name).resolve()
                if target.is_file() and SRC in target.parents:
                    found.append(target)
                    break
        edges[f] = found
    return edges


def modules(edges):
    """The graph between modules: each file stands for its path without its
    extension."""
    merged = defaultdict(set)
    for f, targets in edges.items():
        a = f.with_suffix("")
        merged[a]
        for t in targets:
            if t.with_suffix("") != a:
                merged[a].add(t.with_suffix(""))
    return {k: sorted(v) for k, v in merged.items()}


def circles(edges):
    """The strongly connected components of more than one node (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in edges.get(v, []):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    sys.setrecursionlimit(10000)
    for v in edges:
        if v not in index:
            visit(v)
    return found


def main():
    check = "--check" in sys.argv[1:]
    edges = graph()
    between = defaultdict(int)
    upward = []
    for f, targets in edges.items():
        for t in targets:
            a, b = layer_of(f), layer_of(t)
            if a != b:
                between[(a or "src", b or "src")] += 1
            if t in EVERYWHERE or b == "platform" or a == "platform":
                continue
            if LAYERS.get(b, 0) > LAYERS.get(a, 0):
                upward.append((f, t))
    rel = lambda p: p.relative_to(ROOT).as_posix()
    print("includes between layers (from -> to: count):")
    for (a, b), n in sorted(between.items()):
        print(f"  {a} -> {b}: {n}")
    print(f"upward includes: {len(upward)}")
    for f, t in upward:
        print(f"  {rel(f)} -> {rel(t)}")
    found = circles(modules(edges))
    print(f"circles: {len(found)}")
    for c in found:
        print(f"  {len(c)} modules: " + " ".join(rel(p) for p in c))
    if check and (upward or found):
        sys.exit(1)


if __name__ == "__main__":
    main()
