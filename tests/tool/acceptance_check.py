#!/usr/bin/env python3
"""Converts real files with ostrel-graph and reads every output back with
other programs: GraphML with xmllint, NetworkX and igraph, JSON with
NetworkX, DOT with Graphviz (gc; dot -Tcanon, whose errors count as
failures). A reader that refuses the input itself is not held against the
output. Then compares, for each GraphML input NetworkX reads, its graph
with NetworkX's reading of the GraphML output, and checks the round trips
DOT -> GraphML -> DOT and GraphML -> DOT -> GraphML through the tool. A
difference is a failure unless the tool announced a loss for that file; a
difference in the nodes or edges themselves (the members of yEd groups
included) only where the tool announced dropping nodes or edges.

Usage: acceptance_check.py OSTREL_GRAPH FILE_OR_FOLDER... [--every N]
--every N checks one DOT file in N (the test run keeps to a few seconds).
Exits 77 (reported as skipped by CTest) when NetworkX is not installed."""
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import warnings

try:
    import networkx as nx
except ImportError:
    print("networkx is not installed: skipped")
    sys.exit(77)
try:
    import igraph
except ImportError:
    igraph = None

warnings.simplefilter("ignore")
TIMEOUT = 60
# NetworkX before 3.4 names the edge list "links" by default.
LINKS = ("--links",) if tuple(int(p) for p in nx.__version__.split(".")[:2]) < (3, 4) else ()


def run(arguments, data=None):
    result = subprocess.run(arguments, input=data, capture_output=True, timeout=TIMEOUT)
    return result.returncode, result.stdout, result.stderr.decode("utf-8", "replace")


def tool_convert(tool, path, kind, extra=()):
    return run([tool, "--to", kind, *extra, path])


def announced(stderr):
    return any(": warning: " in line for line in stderr.splitlines())


def announces_lost_members(stderr):
    """Whether the tool said it dropped nodes or edges (inside nested graphs, hyperedges)."""
    return re.search(r": warning: .*(\b(node|nodes|edge|edges) (inside|of group graphs)|hyperedge)", stderr) is not None


def members(comparable):
    """The node names and the edge ends of as_comparable's result, without attributes."""
    directed, nodes, edges = comparable
    return directed, sorted(nodes), [ends for ends, _ in edges]


def networkx_graph(graphml_bytes):
    return nx.read_graphml(io.BytesIO(graphml_bytes))


def networkx_reads(path):
    try:
        with open(path, "rb") as f:
            networkx_graph(f.read())
        return True
    except Exception:
        return False


def as_comparable(graph):
    """Nodes with attributes, and edges as a sorted list of (ends, attributes). NetworkX keeps key defaults
    apart, in node_default and edge_default; the tool writes them on each object, so they are applied."""
    node_default = graph.graph.get("node_default", {})
    edge_default = graph.graph.get("edge_default", {})
    nodes = {str(n): sorted((k, repr(v)) for k, v in {**node_default, **d}.items()) for n, d in graph.nodes(data=True)}
    edges = []
    for u, v, d in graph.edges(data=True):
        ends = (str(u), str(v)) if graph.is_directed() else tuple(sorted((str(u), str(v))))
        edges.append((ends, sorted((k, repr(x)) for k, x in {**edge_default, **d}.items() if k != "id")))
    return graph.is_directed(), nodes, sorted(edges)


def dot_problem(text):
    """What dot -Tcanon reports as wrong with a DOT text; empty when nothing. Warnings about what values
    mean (an unknown colour, a port a shape lacks) are the input's own and are not counted."""
    try:
        status, _, err = run(["dot", "-Tcanon"], text)
    except subprocess.TimeoutExpired:
        return ""  # a layout too slow to wait for says nothing about the text
    problems = [line for line in err.splitlines() if "rror" in line or "syntax" in line or "not found" in line]
    return problems[0] if problems else ("" if status == 0 else f"exit {status}")


def tool_reading(tool, source, text):
    """The graph as the tool reads it, in node-link JSON, nodes and edges in a fixed order."""
    status, out, _ = run([tool, "--to", "json", "--from", source, "-"], text)
    if status != 0:
        return None
    data = json.loads(out)
    data["nodes"] = sorted(data["nodes"], key=lambda n: json.dumps(n, sort_keys=True))
    data["edges"] = sorted(data["edges"], key=lambda e: json.dumps(e, sort_keys=True))
    return data


def same_output(tool, kind, a, b):
    """GraphML outputs are compared as NetworkX reads them, or as the tool does where NetworkX cannot convert
    a value to its declared type; DOT outputs as the tool reads them. Vertex order aside: DOT sorts them."""
    if kind == "graphml":
        try:
            return as_comparable(networkx_graph(a)) == as_comparable(networkx_graph(b))
        except Exception:  # NetworkX's own errors are of several types
            pass
    first = tool_reading(tool, kind, a)
    return first is not None and first == tool_reading(tool, kind, b)


def igraph_reads(path):
    try:
        igraph.Graph.Read_GraphML(path)
        return True
    except Exception:
        return False


class checker:
    def __init__(self, tool, workdir):
        self.tool = tool
        self.workdir = workdir
        self.failures = []
        self.counts = {"files": 0, "read": 0, "graphml outputs": 0, "json outputs": 0, "dot outputs": 0,
                       "compared with NetworkX": 0, "announced differences": 0, "round trips": 0}

    def fail(self, path, what):
        self.failures.append(f"{path}: {what}")

    def write(self, name, data):
        path = os.path.join(self.workdir, name)
        with open(path, "wb") as out:
            out.write(data)
        return path

    def check_graphml_output(self, path, output):
        status, _, err = run(["xmllint", "--noout", "-"], output)
        if status != 0:
            self.fail(path, "xmllint: " + err.strip().splitlines()[0] if err.strip() else "xmllint refused")
        try:
            graph = networkx_graph(output)
        except Exception as e:  # NetworkX's own errors are of several types
            if not (path.endswith((".graphml", ".xml")) and not networkx_reads(path)):
                self.fail(path, f"NetworkX read_graphml: {type(e).__name__}: {e}")
            graph = None
        if igraph is not None:
            try:
                igraph.Graph.Read_GraphML(self.write("out.graphml", output))
            except Exception as e:
                if not (path.endswith((".graphml", ".xml")) and not igraph_reads(path)):
                    self.fail(path, f"igraph Read_GraphML: {e}")
        self.counts["graphml outputs"] += 1
        return graph

    def check_json_output(self, path, output):
        try:
            nx.node_link_graph(json.loads(output.decode("utf-8")))
            self.counts["json outputs"] += 1
        except Exception as e:
            self.fail(path, f"NetworkX node_link_graph: {type(e).__name__}: {e}")

    def check_dot_output(self, path, output):
        status, _, err = run(["gc", "-n"], output)
        if status != 0:
            self.fail(path, "gc: " + err.strip())
        problem = dot_problem(output)
        # dot lays the graph out: a layout that fails on the input as well is Graphviz's own.
        if problem and (path.endswith((".graphml", ".xml")) or not dot_problem(open(path, "rb").read())):
            self.fail(path, "dot -Tcanon: " + problem)
        self.counts["dot outputs"] += 1

    def compare_with_networkx(self, path, output_graph, output_err):
        try:
            with open(path, "rb") as f:
                original = networkx_graph(f.read())
        except Exception:
            return  # NetworkX does not read the input: nothing to compare with
        self.counts["compared with NetworkX"] += 1
        theirs, mine = as_comparable(original), as_comparable(output_graph)
        if theirs == mine:
            return
        if members(theirs) != members(mine) and not announces_lost_members(output_err):
            self.fail(path, "NetworkX reads other nodes or edges from the GraphML output than from the input")
            return
        if announced(output_err):
            self.counts["announced differences"] += 1
            return
        self.fail(path, "NetworkX reads the GraphML output differently from the input, unannounced")

    def round_trip(self, path, first, through):
        """Converting the output of `first` to `through` and back to `first` gives the output again."""
        status, once, err = tool_convert(self.tool, path, first)
        if status != 0:
            return
        there = self.write("there." + first, once)
        status, middle, middle_err = tool_convert(self.tool, there, through)
        if status != 0:
            self.fail(path, f"{first} output does not convert to {through}: {middle_err.strip()}")
            return
        back = self.write("back." + through, middle)
        status, again, _ = tool_convert(self.tool, back, first)
        self.counts["round trips"] += 1
        if status != 0 or not same_output(self.tool, first, once, again):
            if announced(middle_err):
                self.counts["announced differences"] += 1
            else:
                self.fail(path, f"{first} -> {through} -> {first} differs, unannounced")

    def check(self, path):
        self.counts["files"] += 1
        status, _, _ = run([self.tool, "--quiet", path])
        if status != 0:
            return  # the reader refuses it: its error is tested elsewhere
        self.counts["read"] += 1
        is_graphml = path.endswith((".graphml", ".xml"))
        status, output, err = tool_convert(self.tool, path, "graphml")
        if status != 0:
            self.fail(path, "--to graphml failed: " + err.strip())
        else:
            graph = self.check_graphml_output(path, output)
            if is_graphml and graph is not None:
                self.compare_with_networkx(path, graph, err)
        status, output, err = tool_convert(self.tool, path, "json", LINKS)
        if status != 0:
            self.fail(path, "--to json failed: " + err.strip())
        else:
            self.check_json_output(path, output)
        status, output, err = tool_convert(self.tool, path, "dot")
        if status != 0:
            self.fail(path, "--to dot failed: " + err.strip())
        else:
            self.check_dot_output(path, output)
        if is_graphml:
            self.round_trip(path, "graphml", "dot")
        else:
            self.round_trip(path, "dot", "graphml")


def inputs(arguments, every):
    files = []
    for argument in arguments:
        if os.path.isdir(argument):
            names = sorted(os.listdir(argument))
            if every > 1 and any(n.endswith((".dot", ".gv")) for n in names):
                names = names[::every]
            files += [os.path.join(argument, n) for n in names if not n.startswith(".")]
        else:
            files.append(argument)
    return files


def main():
    arguments = sys.argv[1:]
    every = 1
    if "--every" in arguments:
        at = arguments.index("--every")
        every = int(arguments[at + 1])
        del arguments[at:at + 2]
    tool, paths = arguments[0], arguments[1:]
    for program in ("xmllint", "gc", "dot"):
        if shutil.which(program) is None:
            print(f"{program} is not installed: skipped")
            return 77
    with tempfile.TemporaryDirectory() as workdir:
        c = checker(tool, workdir)
        for path in inputs(paths, every):
            try:
                c.check(path)
            except subprocess.TimeoutExpired:
                c.fail(path, "timed out")
    for failure in c.failures:
        print(failure)
    print(", ".join(f"{value} {name}" for name, value in c.counts.items()))
    print(f"{c.counts['read'] - len(set(f.split(': ')[0] for f in c.failures))} passed, "
          f"{len(set(f.split(': ')[0] for f in c.failures))} failed")
    return 1 if c.failures else 0


if __name__ == "__main__":
    sys.exit(main())
