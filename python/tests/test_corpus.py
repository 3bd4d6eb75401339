"""The shared corpus read by ostrel into NetworkX, against NetworkX's own
readers: networkx.read_graphml for GraphML, networkx.nx_agraph.read_dot
(pygraphviz over Graphviz's cgraph) for DOT. Every file a peer reads must
give the same graph, up to the differences listed below by name, each with
its reason; a listed difference is applied as a rewrite of one side, and
what remains must be equal."""

import collections
import warnings

import pytest

import ostrel
from conftest import corpus_files

nx = pytest.importorskip("networkx")

# ---------------------------------------------------------------- GraphML

# Differences that hold for every GraphML file.
#  key defaults: ostrel's reader gives every node and edge the defaults of
#    their keys, as values of their own; NetworkX keeps them apart, in
#    G.graph["node_default"] and G.graph["edge_default"]. Rewrite: NetworkX's
#    nodes and edges take their defaults, and those two entries go.


def with_key_defaults(H):
    node_default = H.graph.pop("node_default", {})
    edge_default = H.graph.pop("edge_default", {})
    for n, data in H.nodes(data=True):
        data.update({k: v for k, v in node_default.items() if k not in data})
    for *_, data in H.edges(data=True):
        data.update({k: v for k, v in edge_default.items() if k not in data})


def without_empty_values(G):
    """empty values: NetworkX leaves out a data element whose text is empty;
    ostrel keeps it as "" (the reader delivers it, and a writer then writes
    it back). Rewrite: ostrel's empty str values go."""
    for data in [G.graph] + [d for _, d in G.nodes(data=True)] + [d for *_, d in G.edges(data=True)]:
        for name in [name for name, value in data.items() if value == ""]:
            del data[name]


# Files with empty values. In the two yEd files these are the data of yEd's
# graphics keys (NodeLabels, NodeGeometry, NodeStyle, EdgeStyle, ...), which
# hold markup only, no text: NetworkX reads none of that markup either.
GRAPHML_DIFFERENCES = {
    "igraph__fuzzing__yfiles.graphml": lambda G, H: without_empty_values(G),
    "igraph__unit__graphml-yed.graphml": lambda G, H: without_empty_values(G),
    "igraph__unit__graphml-hsa05010.graphml": lambda G, H: without_empty_values(G),
}

# Files NetworkX reads and ostrel refuses, with the reason.
GRAPHML_REFUSED = {
    # The root element is <gml:graphml> in a namespace; ostrel's reader takes
    # only an element named exactly "graphml".
    "igraph__unit__graphml-namespace.graphml": ostrel.GraphMLError,
    # A <graph> without edgedefault: NetworkX takes it as undirected; ostrel's
    # reader requires the attribute, as GraphML does.
    "igraph__regression__bug_2506_3.graphml": ostrel.GraphMLError,
}


def networkx_graphml(path):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")  # NetworkX warns about keys without a type
        try:
            return nx.read_graphml(path)
        except Exception:  # noqa: BLE001 - a file NetworkX cannot read is out of this comparison
            return None


def edge_table(G):
    edges = G.edges(keys=True, data=True) if G.is_multigraph() else G.edges(data=True)
    ends = (lambda u, v: (u, v)) if G.is_directed() else (lambda u, v: tuple(sorted((u, v))))
    return sorted(repr((ends(u, v), *rest)) for u, v, *rest in edges)


def node_table(G):
    return {n: {name: (value, type(value)) for name, value in data.items()} for n, data in G.nodes(data=True)}


@pytest.mark.parametrize("path", corpus_files("graphml"), ids=lambda p: p.name)
def test_graphml_as_networkx_reads_it(path):
    H = networkx_graphml(path)
    if H is None:
        pytest.skip("NetworkX does not read this file")
    if path.name in GRAPHML_REFUSED:
        with pytest.raises(GRAPHML_REFUSED[path.name]):
            ostrel.read_graphml(path, networkx=True)
        return
    G = ostrel.read_graphml(path, networkx=True)
    with_key_defaults(H)
    GRAPHML_DIFFERENCES.get(path.name, lambda G, H: None)(G, H)
    assert type(G) is type(H)
    assert G.graph == H.graph
    assert node_table(G) == node_table(H)
    assert edge_table(G) == edge_table(H)


def test_every_listed_graphml_difference_is_real():
    # Without its rewrite each listed file differs: no entry outlives its reason.
    for name in GRAPHML_DIFFERENCES:
        path = next(p for p in corpus_files("graphml") if p.name == name)
        G, H = ostrel.read_graphml(path, networkx=True), networkx_graphml(path)
        with_key_defaults(H)
        assert (node_table(G), edge_table(G), G.graph) != (node_table(H), edge_table(H), H.graph), name


# -------------------------------------------------------------------- DOT
#
# Differences of the two DOT dialects, applied to every file:
#  defaults: ostrel's reader gives each node and edge the values of the
#    node [...] and edge [...] defaults in force where it is made, inside
#    subgraphs too; nx_agraph.read_dot lists a node's or edge's values only
#    where they are its own. So ostrel may hold more values, and every value
#    nx_agraph gives must be ostrel's too: the comparison is of those.
#  declared names: cgraph declares an attribute name for a whole graph once
#    any object uses it, and nx_agraph gives the empty value for it wherever
#    it is not set; those empty values are left out.
#  HTML strings: ostrel keeps the delimiting < and >, nx_agraph drops them.
#  bytes that are not UTF-8 (a file with charset=latin1): nx_agraph decodes
#    them as Latin-1, ostrel keeps them as lone surrogates, so that they are
#    written back as they were read; compared as bytes, through Latin-1.
#  graph attributes: nx_agraph puts the root's defaults under "graph",
#    "node" and "edge" in G.graph, and the graph's name under "name".

# Files whose graphs differ in nodes or edges, with the reason.
DOT_STRUCTURE_DIFFERENCES = {
    # An edge to or from a subgraph: ostrel's reader joins the nodes named in
    # the subgraph's node statements only; cgraph joins every node the
    # subgraph holds, those that its edge statements name too.
    "tests__1453.dot": "subgraph ends",
    "tests__1902.dot": "subgraph ends",
}

# Files Graphviz reads and ostrel's reader refuses, with the reason: each is
# a documented difference of ostrel's DOT dialect.
DOT_REFUSED = {
    # "#" starts a comment line for Graphviz even after blanks; for ostrel
    # only in the first column.
    "tests__1408.dot": "comment after blanks",
    # Several graphs in one file: ostrel reads one and wants the end of the text.
    "tests__1845.dot": "several graphs",
    "tests__graphs__multi.gv": "several graphs",
    # An HTML string whose angle brackets do not balance as ostrel counts
    # them (<> as an empty HTML string, unbalanced brackets in the markup).
    "tests__1879.dot": "HTML string",
    "tests__1949.dot": "HTML string",
    "tests__2727.dot": "HTML string",
    "tests__2782.dot": "HTML string",
    "tests__2475_2.dot": "HTML string",
    # A subgraph followed by an attribute list: Graphviz ignores the list,
    # ostrel's grammar has no statement of that form.
    "tests__2743.dot": "attributes after a subgraph",
}

def dot_texts(value):
    """The texts nx_agraph may give for ostrel's value: non-UTF-8 bytes as
    Latin-1, and for what may be an HTML string, also without its outer
    brackets (a quoted string can look the same)."""
    raw = value.encode("utf-8", "surrogateescape")
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError:
        text = raw.decode("latin-1")
    return {text, text[1:-1]} if len(text) >= 2 and text[0] == "<" and text[-1] == ">" else {text}


def missing_values(theirs, ours):
    """nx_agraph's non-empty values that ostrel lacks or holds otherwise."""
    return {name: value for name, value in theirs.items()
            if value != "" and value not in dot_texts(ours.get(name, ""))}


def networkx_dot(path):
    try:
        return nx.nx_agraph.read_dot(path)
    except Exception:  # noqa: BLE001 - a file Graphviz cannot read is out of this comparison
        return None


def ends(G, u, v):
    return (u, v) if G.is_directed() else frozenset((u, v))


@pytest.mark.parametrize("path", corpus_files("dot"), ids=lambda p: p.name)
def test_dot_as_nx_agraph_reads_it(path, capfd):
    H = networkx_dot(path)
    capfd.readouterr()  # Graphviz's warnings
    if H is None:
        pytest.skip("Graphviz does not read this file")
    if path.name in DOT_REFUSED:
        with pytest.raises(ostrel.DotSyntaxError):
            ostrel.read_dot(path)
        return
    G = ostrel.read_dot(path, networkx=True)
    if path.name in DOT_STRUCTURE_DIFFERENCES:
        assert (set(G), G.number_of_edges()) != (set(H), H.number_of_edges())
        return
    assert G.is_directed() == H.is_directed()
    assert set(G) == set(H)
    ours = collections.Counter(ends(G, u, v) for u, v in G.edges())
    assert ours == collections.Counter(ends(H, u, v) for u, v in H.edges())
    for n in G:
        assert missing_values(H.nodes[n], G.nodes[n]) == {}, n
    ours_by_ends = collections.defaultdict(list)
    for u, v, data in G.edges(data=True):
        ours_by_ends[ends(G, u, v)].append(data)
    for u, v, data in H.edges(data=True):
        candidates = ours_by_ends[ends(H, u, v)]
        assert any(missing_values(data, c) == {} for c in candidates), (u, v, data)
    assert missing_values(H.graph.get("graph", {}), G.graph) == {}
