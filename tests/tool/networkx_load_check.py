#!/usr/bin/env python3
"""Checks that ostrel-graph's node-link JSON loads in NetworkX, with the
defaults of node_link_graph for the output whose edge key is the installed
NetworkX's default ("edges" from 3.4, "links", --links, before), keeping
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


def networkx_default_edge_key():
    """The key node_link_graph reads edges from when told none: "edges" from
    NetworkX 3.4 on, "links" before."""
    version = tuple(int(part) for part in nx.__version__.split(".")[:2] if part.isdigit())
    return "edges" if version >= (3, 4) else "links"


def load(data, edge_key):
    """node_link_graph with its defaults where they name edge_key, and told the
    key otherwise, in the way the installed NetworkX takes it."""
    if edge_key == networkx_default_edge_key():
        return nx.node_link_graph(data)
    if networkx_default_edge_key() == "edges":
        return nx.node_link_graph(data, edges=edge_key)
    try:
        return nx.node_link_graph(data, link=edge_key)
    except TypeError:  # NetworkX 2 takes the key names in attrs
        return nx.node_link_graph(data, attrs={"link": edge_key})


def check(tool, path, links):
    text = tool_json(tool, path, links)
    data = json.loads(text)
    edge_key = "links" if links else "edges"
    graph = load(data, edge_key)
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
