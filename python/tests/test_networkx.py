"""NetworkX graphs from ostrel graphs and back: the direct build equals
NetworkX's own add_nodes_from/add_edges_from, the class follows the input, and
NetworkX's example graphs survive a trip through ostrel's writers and
readers."""

import pytest

import ostrel

nx = pytest.importorskip("networkx")

# Repeated edges both ways, a self-loop, edge ids that are ints, strs and
# repeated, and a node that only an edge names.
GRAPHML = """<graphml>
  <key id="w" for="edge" attr.name="w" attr.type="int"/>
  <key id="c" for="node" attr.name="c" attr.type="string"/>
  <graph edgedefault="{kind}">
    <node id="a"><data key="c">red</data></node><node id="b"/>
    <edge source="a" target="b"><data key="w">1</data></edge>
    <edge source="b" target="a"><data key="w">2</data></edge>
    <edge id="7" source="a" target="b"/>
    <edge id="x" source="a" target="b"><data key="w">3</data></edge>
    <edge id="x" source="a" target="b"><data key="w">4</data></edge>
    <edge source="a" target="a"/>
    <edge id="e9" source="b" target="z"/>
  </graph>
</graphml>"""

CLASSES = [nx.Graph, nx.DiGraph, nx.MultiGraph, nx.MultiDiGraph]


def same_graph(G, H):
    """Same class, nodes, edges, keys, data and adjacency order, and data shared as NetworkX shares it."""
    assert type(G) is type(H) and G.graph == H.graph
    assert list(G.nodes(data=True)) == list(H.nodes(data=True))
    assert {u: list(nbrs.items()) for u, nbrs in G.adj.items()} == {u: list(n.items()) for u, n in H.adj.items()}
    if G.is_directed():
        assert {u: list(nbrs.items()) for u, nbrs in G.pred.items()} == {u: list(n.items()) for u, n in H.pred.items()}
    for u, v in G.edges():
        shared = G.pred[v][u] if G.is_directed() else G.adj[v][u]
        assert (G.adj[u][v] is shared) == (H.adj[u][v] is (H.pred[v][u] if H.is_directed() else H.adj[v][u]))


class Recording(nx.MultiGraph):
    """A subclass: to_networkx must go through its methods."""

    def add_edges_from(self, ebunch_to_add, **attr):
        self.graph["bulk"] = True
        return super().add_edges_from(ebunch_to_add, **attr)


@pytest.mark.parametrize("kind", ["undirected", "directed"])
@pytest.mark.parametrize("cls", CLASSES, ids=lambda c: c.__name__)
def test_direct_build_equals_add_nodes_and_edges_from(kind, cls):
    g = ostrel.read_graphml(GRAPHML.format(kind=kind))
    direct = ostrel.to_networkx(g, create_using=cls)
    graph_attributes, nodes, edges = ostrel._core.networkx_parts(g, cls().is_multigraph())
    bulk = cls()
    bulk.graph.update(graph_attributes)
    bulk.add_nodes_from(nodes)
    bulk.add_edges_from(edges)
    same_graph(direct, bulk)


def test_edge_keys_and_ids():
    G = ostrel.read_graphml(GRAPHML.format(kind="undirected"), networkx=True)
    assert type(G) is nx.MultiGraph
    assert sorted(G["a"]["b"], key=str) == [0, 1, 7, "x"]
    assert G["a"]["b"]["x"] == {"w": 4}  # the repeated key updates its edge, as add_edges_from does
    assert G["b"]["z"] == {"e9": {}}
    simple = ostrel.read_graphml(GRAPHML.format(kind="directed"), create_using=nx.DiGraph)
    assert simple["b"]["z"] == {"id": "e9"} and simple["a"]["b"] == {"w": 4, "id": "x"}


def test_dot_name_and_ports_as_nx_agraph_gives_them():
    G = ostrel.read_dot(b'digraph G { a:p1 -> b:n; b -> a [tailport=x] }', networkx=True)
    assert G.graph == {"name": "G"}
    assert G["a"]["b"][0] == {"tailport": "p1", "headport": "n"}
    assert G["b"]["a"][0] == {"tailport": "x"}  # the attribute itself wins


def test_a_subclass_is_built_through_its_methods():
    G = ostrel.to_networkx(ostrel.read_graphml(GRAPHML.format(kind="undirected")), create_using=Recording)
    assert type(G) is Recording and G.graph["bulk"] and G.number_of_edges() == 6


@pytest.mark.parametrize("text, multigraph, expected", [
    (b"graph { a -- b }", None, nx.MultiGraph),  # DOT: as nx_agraph.read_dot, a multigraph
    (b"digraph { a -> b }", False, nx.DiGraph),
    (b"strict graph { a -- b }", None, nx.Graph),  # strict: as nx_agraph.read_dot, not a multigraph
    ('<graphml><graph edgedefault="directed"><edge source="a" target="b"/></graph></graphml>', None, nx.DiGraph),
    ('<graphml><graph edgedefault="undirected"><edge source="a" target="b"/></graph></graphml>', True,
     nx.MultiGraph),
])
def test_class_follows_the_input(text, multigraph, expected):
    read = ostrel.read_dot if isinstance(text, bytes) else ostrel.read_graphml
    assert type(ostrel.to_networkx(read(text), multigraph=multigraph)) is expected


def test_multigraph_and_create_using_exclude_each_other():
    with pytest.raises(TypeError):
        ostrel.to_networkx(ostrel.read_dot(b"graph {}"), multigraph=True, create_using=nx.Graph)


def typed_multigraph():
    G = nx.MultiDiGraph(name="typed", version=3, scale=0.5, final=True)
    G.add_node("a", size=1, weight=2.5, visible=False, label="A \u00e9 <&>")
    G.add_node("b", size=-(2 ** 40), label="  spaced\ttext\n")
    G.add_edge("a", "b", key=0, capacity=3, cost=1.25, used=True, name="first")
    G.add_edge("a", "b", key=1, capacity=4)
    G.add_edge("b", "a", key=0, name="back")
    G.add_edge("b", "b", key=0)
    return G


def stringified(G):
    """G with str node names, as every writer names nodes."""
    return nx.relabel_nodes(G, str)


EXAMPLES = {
    "karate club": nx.karate_club_graph,
    "les miserables": nx.les_miserables_graph,
    "florentine families": nx.florentine_families_graph,
    "typed multigraph": typed_multigraph,
}


# What networkx.read_graphml adds to G.graph for the key defaults, which
# ostrel's reader gives to each node and edge instead.
KEY_DEFAULTS = ("node_default", "edge_default")


def edge_set(G):
    """Edges with data (and keys), an undirected edge's ends in sorted order."""
    edges = G.edges(keys=True, data=True) if G.is_multigraph() else G.edges(data=True)
    ends = (lambda u, v: (u, v)) if G.is_directed() else (lambda u, v: tuple(sorted((u, v))))
    return sorted(repr((ends(u, v), *keys, sorted(data.items()))) for u, v, *keys, data in edges)


def same_contents(G, H):
    def graph_attributes(X):
        return {name: value for name, value in X.graph.items() if name not in KEY_DEFAULTS}

    assert type(G) is type(H) and graph_attributes(G) == graph_attributes(H)
    assert dict(G.nodes(data=True)) == dict(H.nodes(data=True))
    assert edge_set(G) == edge_set(H)


@pytest.mark.parametrize("make", EXAMPLES.values(), ids=EXAMPLES.keys())
def test_graphml_round_trip_keeps_values_and_types(make):
    G = make()
    H = ostrel.read_graphml(ostrel.write_graphml(G), create_using=type(G))
    same_contents(stringified(G), H)
    for (_, a), (_, b) in zip(sorted(stringified(G).nodes(data=True)), sorted(H.nodes(data=True))):
        assert [type(value) for value in a.values()] == [type(value) for value in b.values()]


@pytest.mark.parametrize("make", EXAMPLES.values(), ids=EXAMPLES.keys())
def test_dot_round_trip_keeps_values_and_types(make):
    # The DOT writer names the types in a graphml_types graph attribute, which the reader takes back.
    G = make()
    H = ostrel.read_dot(ostrel.write_dot(G), create_using=type(G))
    if G.is_multigraph():  # DOT has no edge ids: the keys come back as the edge's "id" attribute
        for *_, key, data in H.edges(keys=True, data=True):
            assert data.pop("id") == str(key)
    same_contents(stringified(G), H)


def test_networkx_reads_what_ostrel_writes(tmp_path):
    G = typed_multigraph()
    path = tmp_path / "typed.graphml"
    ostrel.write_graphml(G, path)
    same_contents(stringified(G), nx.read_graphml(path, force_multigraph=True))


def test_networkx_graphml_through_ostrel_and_back(tmp_path):
    path = tmp_path / "nx.graphml"
    nx.write_graphml(typed_multigraph(), path)
    G = nx.read_graphml(path)
    same_contents(G, ostrel.read_graphml(ostrel.write_graphml(G), create_using=type(G)))


YED = b"""<?xml version="1.0" encoding="UTF-8"?>
<graphml xmlns="http://graphml.graphdrawing.org/xmlns" xmlns:y="http://www.yworks.com/xml/graphml">
  <key for="node" id="d0" yfiles.type="nodegraphics"/>
  <key for="edge" id="d1" yfiles.type="edgegraphics"/>
  <key for="node" id="d2" attr.name="weight" attr.type="int"/>
  <graph id="G" edgedefault="directed">
    <node id="n0"><data key="d2">3</data><data key="d0"><y:ShapeNode><y:Geometry height="30.0" width="40.0"
      x="10.5" y="-2.0"/><y:NodeLabel>First</y:NodeLabel><y:Shape type="ellipse"/></y:ShapeNode></data></node>
    <node id="n1"><data key="d0"><y:ShapeNode><y:Geometry height="30.0" width="30.0" x="100.0" y="0.0"/>
      <y:NodeLabel>Second</y:NodeLabel><y:Shape type="rectangle"/></y:ShapeNode></data></node>
    <edge id="e0" source="n0" target="n1"><data key="d1"><y:PolyLineEdge><y:EdgeLabel>link</y:EdgeLabel>
      </y:PolyLineEdge></data></edge>
  </graph>
</graphml>"""


def test_yed_labels_and_geometry_as_networkx_reads_them(tmp_path):
    path = tmp_path / "yed.graphml"
    path.write_bytes(YED)
    G, H = ostrel.read_graphml(path, networkx=True), nx.read_graphml(path)
    for _, data in G.nodes(data=True):  # ostrel also gives the size, which NetworkX leaves out
        assert {data.pop("width"), data.pop("height")} <= {"30.0", "40.0"}
    assert dict(G.nodes(data=True)) == dict(H.nodes(data=True))
    assert list(G.edges(data=True)) == list(H.edges(data=True))
