#!/usr/bin/env python3
"""ostrel's Python package against NetworkX's own readers, side by side in one run.

Prints the four ratios of the package's goals, each with its goal:
  1. a generated GraphML file (20 MB) into a NetworkX graph, end to end:
     networkx.read_graphml's time over ostrel.read_graphml(networkx=True)'s;
  2. every corpus GraphML file NetworkX reads, into NetworkX graphs, the same;
  3. a generated DOT file (20 MB) into a NetworkX graph:
     networkx.nx_agraph.read_dot's time over ostrel.read_dot(networkx=True)'s;
  4. the peak memory of reading the GraphML file of 1 into a NetworkX graph,
     each reader in a fresh interpreter: ostrel's over NetworkX's, both as
     the growth of the process's peak resident size over the same
     interpreter with the same modules imported;
and the two ways of building the NetworkX graph from an ostrel.Graph: the
direct fill of its dicts that to_networkx uses, and add_nodes_from plus
add_edges_from with prepared tuples.

Times are the best of --rounds runs. The inputs come from the benchmarks'
own generator (ostrel-generate, built by the CMake build with the
benchmarks): its GraphML, and for DOT its edge-heavy text (dot-edges), as
nx_agraph's conversion of the subgraph-heavy one (dot) grows faster than
linearly with the number of subgraphs and takes minutes at 20 MB.

    python3 bench/python/bench_networkx.py --generator build/bench/generate/ostrel-generate

Use the interpreter whose NetworkX and pygraphviz are to be compared
(Debian's /usr/bin/python3), with ostrel importable (installed, or
PYTHONPATH=<build>/python).
"""

import argparse
import gc
import os
import pathlib
import subprocess
import sys
import tempfile
import time
import warnings

import networkx as nx

import ostrel

GOALS = {
    "graphml": ("20 MB generated GraphML into NetworkX", ">= 5x", lambda r: r >= 5),
    "corpus": ("GraphML corpus into NetworkX", ">= 3x", lambda r: r >= 3),
    "dot": ("20 MB generated DOT into NetworkX", ">= 5x", lambda r: r >= 5),
    "memory": ("peak memory, 20 MB GraphML into NetworkX", "<= 0.5x", lambda r: r <= 0.5),
}


def best_time(function, rounds):
    best = float("inf")
    for _ in range(rounds):
        gc.collect()
        start = time.perf_counter()
        result = function()
        best = min(best, time.perf_counter() - start)
        del result
    return best


def generate(generator, kind, size, directory):
    path = pathlib.Path(directory) / f"{kind}-{size}.{'graphml' if kind == 'graphml' else 'dot'}"
    subprocess.run([generator, kind, size, str(path)], check=True)
    return path


def readable_by_networkx(paths):
    readable = []
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        for path in paths:
            try:
                nx.read_graphml(path)
                ostrel.read_graphml(path)
            except Exception:  # noqa: BLE001 - only files both readers take are timed
                continue
            readable.append(path)
    return readable


# The peak is the process's VmHWM: getrusage's ru_maxrss would start at the
# peak of this process, which the child inherits across fork and exec.
PEAK_SCRIPT = """
import sys, warnings
import networkx, ostrel
def peak_kib():
    with open("/proc/self/status") as status:
        return next(int(line.split()[1]) for line in status if line.startswith("VmHWM:"))
warnings.simplefilter("ignore")
before = peak_kib()
reader, path = sys.argv[1], sys.argv[2]
if reader == "networkx":
    G = networkx.read_graphml(path)
elif reader == "ostrel":
    G = ostrel.read_graphml(path, networkx=True)
print(before, peak_kib())
"""


def peak_kib(reader, path):
    """(peak before reading, peak after) in KiB, in a fresh interpreter."""
    out = subprocess.run([sys.executable, "-c", PEAK_SCRIPT, reader, str(path)], check=True,
                         capture_output=True, text=True).stdout.split()
    return int(out[0]), int(out[1])


def bulk_build(g, multigraph):
    G = (nx.MultiDiGraph if multigraph else nx.DiGraph)() if g.directed else \
        (nx.MultiGraph if multigraph else nx.Graph)()
    graph_attributes, nodes, edges = ostrel._core.networkx_parts(g, multigraph)
    G.graph.update(graph_attributes)
    G.add_nodes_from(nodes)
    G.add_edges_from(edges)
    return G


def report(rows):
    print(f"{'what':44} {'NetworkX':>10} {'ostrel':>10} {'ratio':>8}  goal")
    for key, theirs, ours, ratio, unit in rows:
        name, goal, met = GOALS[key]
        print(f"{name:44} {theirs:>9.3f}{unit} {ours:>9.3f}{unit} {ratio:>7.2f}x  {goal} {'met' if met(ratio) else 'NOT met'}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--generator", default="build/bench/generate/ostrel-generate",
                        help="the ostrel-generate program")
    parser.add_argument("--size", default="20m", help="size of the generated inputs (ostrel-generate's SIZE)")
    parser.add_argument("--corpus", default=str(pathlib.Path(__file__).resolve().parents[3] / "shared/corpus"),
                        help="the shared corpus")
    parser.add_argument("--rounds", type=int, default=3, help="runs of each timing, the best kept")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as directory:
        graphml = generate(args.generator, "graphml", args.size, directory)
        dot = generate(args.generator, "dot-edges", args.size, directory)
        corpus = readable_by_networkx(sorted((pathlib.Path(args.corpus) / "graphml").glob("*")))
        rows = []

        theirs = best_time(lambda: nx.read_graphml(graphml), args.rounds)
        ours = best_time(lambda: ostrel.read_graphml(graphml, networkx=True), args.rounds)
        rows.append(("graphml", theirs, ours, theirs / ours, "s"))

        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            theirs = best_time(lambda: [nx.read_graphml(p) for p in corpus], args.rounds)
        ours = best_time(lambda: [ostrel.read_graphml(p, networkx=True) for p in corpus], args.rounds)
        rows.append(("corpus", theirs, ours, theirs / ours, "s"))

        theirs = best_time(lambda: nx.nx_agraph.read_dot(dot), 1)  # minutes at 20 MB: once
        ours = best_time(lambda: ostrel.read_dot(dot, networkx=True), args.rounds)
        rows.append(("dot", theirs, ours, theirs / ours, "s"))

        nx_before, nx_after = peak_kib("networkx", graphml)
        ours_before, ours_after = peak_kib("ostrel", graphml)
        ratio = (ours_after - ours_before) / (nx_after - nx_before)
        rows.append(("memory", (nx_after - nx_before) / 1024, (ours_after - ours_before) / 1024, ratio, "M"))

        print(f"inputs: {graphml.name} {os.path.getsize(graphml)} bytes, {dot.name} {os.path.getsize(dot)} "
              f"bytes, {len(corpus)} corpus GraphML files; best of {args.rounds} runs (nx_agraph: one)")
        report(rows)
        print(f"peak resident size: NetworkX {nx_before // 1024} -> {nx_after // 1024} MiB, "
              f"ostrel {ours_before // 1024} -> {ours_after // 1024} MiB")

        g = ostrel.read_graphml(graphml)
        multigraph = g.has_parallel_edges()
        with_gc = gc.isenabled()
        gc.disable()  # as to_networkx builds; the bulk way is timed the same
        read = best_time(lambda: ostrel.read_graphml(graphml), args.rounds)
        direct = best_time(lambda: ostrel.to_networkx(g), args.rounds)
        bulk = best_time(lambda: bulk_build(g, multigraph), args.rounds)
        if with_gc:
            gc.enable()
        assert nx.utils.graphs_equal(ostrel.to_networkx(g), bulk_build(g, multigraph))
        print(f"building from the ostrel.Graph of {graphml.name} ({len(g)} nodes, {g.number_of_edges()} edges; "
              f"reading it: {read:.3f}s): direct fill {direct:.3f}s, add_nodes_from/add_edges_from {bulk:.3f}s "
              f"({bulk / direct:.2f}x the direct fill)")


if __name__ == "__main__":
    main()
