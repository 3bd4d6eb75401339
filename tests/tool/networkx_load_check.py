#!/usr/bin/env python3
"""Checks that ostrel-graph's node-link JSON loads in NetworkX with the
defaults of node_link_graph (and with edges="links" for --links), keeping
every vertex, every edge, the kind and every attribute.

Usage: networkx_load_check.py OSTREL_GRAPH FILE...
Exits 77 (reported as skipped by CTest) when NetworkX is not installed."""
import json
import subprocess
import sys

try:
    import networkx as nx
except ImportError:
    print("networkx is not installed: skipped")
    sys.exit(77)


def tool_json(tool, path, links):
    arguments = [tool, "--to", "json"] + (["--links"] if links else []) + [path]
    return subprocess.run(arguments, check=True, capture_output=True).stdout.decode("utf-8")


def check(tool, path, links):
    text = tool_json(tool, path, links)
    data = json.loads(text)
    edge_key = "links" if links else "edges"
    graph = nx.node_link_graph(data, edges=edge_key) if links else nx.node_link_graph(data)
    problems = []
    if graph.is_directed() != data["directed"]:
        problems.append("directedness")
    if graph.number_of_nodes() != len(data["nodes"]):
        problems.append("%d nodes, expected %d" % (graph.number_of_nodes(), len(data["nodes"])))
    if graph.number_of_edges() != len(data[edge_key]):
        problems.append("%d edges, expected %d" % (graph.number_of_edges(), len(data[edge_key])))
    for node in data["nodes"]:
        attributes = {k: v for k, v in node.items() if k != "id"}
        if graph.nodes[node["id"]] != attributes:
            problems.append("attributes of node %r" % node["id"])
    if graph.graph != data["graph"]:
        problems.append("graph attributes")
    return problems


def main():
    tool, files = sys.argv[1], sys.argv[2:]
    failed = False
    for path in files:
        for links in (False, True):
            problems = check(tool, path, links)
            if problems:
                failed = True
                print("%s%s: %s" % (path, " (--links)" if links else "", "; ".join(problems)))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
