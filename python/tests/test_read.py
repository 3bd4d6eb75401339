"""Reading into ostrel.Graph: every kind of source, GraphML value types, ids,
directedness, the graph index, and reading from several threads at once."""

import concurrent.futures
import io
import math
import pathlib
import threading
import time

import pytest

import ostrel

DOT = b'digraph G { rankdir=LR; a [color=red]; a -> b [w=2]; b -> c; c -> a }'

GRAPHML = b"""<?xml version="1.0"?>
<graphml xmlns="http://graphml.graphdrawing.org/xmlns">
  <key id="k0" for="node" attr.name="label" attr.type="string"/>
  <key id="k1" for="edge" attr.name="weight" attr.type="double"/>
  <key id="k2" for="graph" attr.name="title" attr.type="string"/>
  <graph id="G" edgedefault="directed">
    <data key="k2">example</data>
    <node id="n1"><data key="k0">first</data></node>
    <node id="n0"/>
    <edge id="e7" source="n1" target="n0"><data key="k1">0.5</data></edge>
    <edge source="n0" target="n2"/>
  </graph>
</graphml>
"""


def graphml_value(attr_type: str, text: str):
    """The value read for a node's data of that declared type and text."""
    doc = (f'<graphml><key id="k" for="node" attr.name="v" attr.type="{attr_type}"/>'
           f'<graph edgedefault="undirected"><node id="a"><data key="k">{text}</data></node></graph></graphml>')
    return ostrel.read_graphml(doc).nodes()[0][1]["v"]


def test_graphml_contents_in_reading_order():
    g = ostrel.read_graphml(GRAPHML)
    assert g.directed and g.source_format == "graphml"
    assert g.nodes() == [("n1", {"label": "first"}), ("n0", {}), ("n2", {})]
    assert g.edges() == [("n1", "n0", "e7", {"weight": 0.5}), ("n0", "n2", "", {})]
    assert g.graph_attributes() == {"title": "example"}
    assert (len(g), g.number_of_nodes(), g.number_of_edges()) == (3, 3, 2)


def test_dot_contents():
    g = ostrel.read_dot(DOT)
    assert g.directed and g.source_format == "dot"
    assert [name for name, _ in g.nodes()] == ["a", "b", "c"]
    assert g.nodes()[0] == ("a", {"color": "red"})
    assert g.edges()[0] == ("a", "b", "", {"w": "2"})
    assert g.graph_attributes() == {"rankdir": "LR"}


@pytest.mark.parametrize("attr_type, text, expected", [
    ("int", "42", 42),
    ("long", "-9000000000", -9000000000),
    ("int", "4.5", "4.5"),          # not an int: kept as the text
    ("float", "2.5", 2.5),
    ("double", "1e3", 1000.0),
    ("double", "x", "x"),
    ("boolean", "true", True),
    ("boolean", "False", False),
    ("boolean", "1", True),
    ("boolean", "0", False),
    ("boolean", "yes", "yes"),
    ("string", "7", "7"),
    ("", "7", "7"),                  # no declared type
    ("weird", "7", "7"),
])
def test_graphml_values_by_declared_type(attr_type, text, expected):
    value = graphml_value(attr_type, text)
    assert value == expected and type(value) is type(expected)


def test_graphml_nan_stays_a_float():
    assert math.isnan(graphml_value("double", "nan"))


@pytest.mark.parametrize("make_source", [
    lambda path: str(path),
    lambda path: path,                              # os.PathLike
    lambda path: path.read_bytes(),
    lambda path: bytearray(path.read_bytes()),
    lambda path: path.read_bytes().decode(),        # the text itself
    lambda path: io.BytesIO(path.read_bytes()),
    lambda path: io.StringIO(path.read_bytes().decode()),
], ids=["str path", "PathLike", "bytes", "bytearray", "text", "binary file", "text file"])
@pytest.mark.parametrize("read, text, name", [
    (ostrel.read_dot, DOT, "g.dot"),
    (ostrel.read_graphml, GRAPHML, "g.graphml"),
], ids=["dot", "graphml"])
def test_every_kind_of_source_reads_the_same_graph(write_file, make_source, read, text, name):
    path = write_file(name, text)
    assert read(make_source(path)) == read(text)


def test_an_open_file_is_read_from_its_position(write_file):
    with open(write_file("g.dot", DOT), "rb") as f:
        assert ostrel.read_dot(f).number_of_edges() == 3


def test_an_unreadable_source_is_a_type_error():
    with pytest.raises(TypeError):
        ostrel.read_dot(42)


def test_a_str_naming_a_missing_file_is_file_not_found():
    with pytest.raises(FileNotFoundError):
        ostrel.read_graphml("no such file.graphml")
    with pytest.raises(FileNotFoundError):
        ostrel.read_dot(pathlib.Path("no{such}file.dot"))


def test_a_directory_is_an_os_error(tmp_path):
    with pytest.raises(OSError):
        ostrel.read_dot(tmp_path)


@pytest.mark.parametrize("directed, text, expected", [
    (None, b"graph { a -- b }", False),
    (None, b"digraph { a -> b }", True),
    (False, b"graph { a -- b }", False),
    (True, b"digraph { a -> b }", True),
])
def test_dot_directedness(directed, text, expected):
    assert ostrel.read_dot(text, directed=directed).directed is expected


@pytest.mark.parametrize("directed", ["yes", 1, 0.0])
def test_dot_directed_takes_none_true_or_false(directed):
    with pytest.raises(TypeError):
        ostrel.read_dot(b"graph { a }", directed=directed)


def test_graphml_without_edges_keeps_the_declared_kind():
    doc = b'<graphml><graph edgedefault="directed"><node id="a"/></graph></graphml>'
    assert ostrel.read_graphml(doc).directed


TWO_GRAPHS = b"""<graphml>
  <graph edgedefault="undirected"><node id="a"/><edge source="a" target="b"/></graph>
  <graph edgedefault="undirected"><node id="c"/></graph>
</graphml>"""


@pytest.mark.parametrize("graph, names", [
    (0, ["a", "b"]),
    (1, ["c"]),
    ("all", ["a", "c", "b"]),  # every node element first, then the ends edges add
])
def test_graphml_graph_selection(graph, names):
    assert [name for name, _ in ostrel.read_graphml(TWO_GRAPHS, graph=graph).nodes()] == names


def test_graphml_index_past_the_last_graph_is_an_error():
    with pytest.raises(ostrel.GraphMLError, match="graph 2 asked for, but the document has 2 top-level graphs"):
        ostrel.read_graphml(TWO_GRAPHS, graph=2)


@pytest.mark.parametrize("graph", [-1, "first", True, 1.0])
def test_graphml_bad_graph_argument(graph):
    with pytest.raises(ValueError):
        ostrel.read_graphml(TWO_GRAPHS, graph=graph)


def test_bytes_that_are_not_utf8_survive_write_dot_and_are_latin1_in_graphml():
    g = ostrel.read_dot(b'graph { "caf\xe9" [label="\xff"] }')
    name, attributes = g.nodes()[0]
    assert name == "caf\udce9" and attributes == {"label": "\udcff"}
    assert b'"caf\xe9"' in ostrel.write_dot(g) and b'"\xff"' in ostrel.write_dot(g)
    assert ostrel.read_graphml(ostrel.write_graphml(g)).nodes() == [("caf\u00e9", {"label": "\u00ff"})]


def test_eight_threads_read_at_once():
    dot = b"digraph {" + b"".join(b"n%d -> n%d [w=%d];" % (i, i + 1, i) for i in range(20000)) + b"}"
    graphml = ostrel.write_graphml(ostrel.read_dot(dot))
    expected = (ostrel.read_dot(dot), ostrel.read_graphml(graphml))
    with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
        results = [pool.submit(ostrel.read_dot if i % 2 == 0 else ostrel.read_graphml, dot if i % 2 == 0 else graphml)
                   for i in range(16)]
        for i, result in enumerate(results):
            assert result.result() == expected[i % 2]


def test_a_read_lets_other_threads_run():
    # While one thread is inside a long read, this one keeps running: the gaps
    # between its steps stay far shorter than the read.
    dot = b"digraph {" + b"".join(b"n%d -> n%d;" % (i, i + 1) for i in range(300000)) + b"}"
    done = threading.Event()
    span = []

    def read():
        start = time.perf_counter()
        ostrel.read_dot(dot)
        span.append(time.perf_counter() - start)
        done.set()

    reader = threading.Thread(target=read)
    steps = [time.perf_counter()]
    reader.start()
    while not done.is_set():
        steps.append(time.perf_counter())
    reader.join()
    longest_gap = max(b - a for a, b in zip(steps, steps[1:]))
    assert longest_gap < span[0] / 2


def test_version_is_the_library_version():
    root = pathlib.Path(__file__).resolve().parents[2]
    cmake = (root / "CMakeLists.txt").read_text()
    assert f"project(ostrel VERSION {ostrel.__version__} " in cmake


STRUCTURED = b"""strict digraph G {
  subgraph cluster_a { label=A; x; subgraph inner { y } }
  x:p1:n -> y:sw;
  z;
}"""


def test_dot_structure():
    g = ostrel.read_dot(STRUCTURED)
    assert (g.strict, g.name) == (True, "G")
    assert g.subgraphs() == [("cluster_a", {"label": "A"}, ["x"], [1]), ("inner", {}, ["y"], [])]
    assert g.root_subgraphs == [0]
    assert g.edge_ports() == [("p1:n", "sw")]


def test_graphml_ports_and_graph_id():
    g = ostrel.read_graphml(b'<graphml><graph id="top" edgedefault="directed">'
                            b'<edge source="a" target="b" sourceport="out"/></graph></graphml>')
    assert (g.strict, g.name, g.subgraphs(), g.edge_ports()) == (False, "top", [], [("out", "")])


def test_a_text_shared_by_values_of_two_types_keeps_each_type():
    # Short values are converted once and shared; the same text under another type is another value.
    doc = ('<graphml><key id="i" for="node" attr.name="i" attr.type="int"/>'
           '<key id="s" for="node" attr.name="s" attr.type="string"/>'
           '<key id="b" for="node" attr.name="b" attr.type="boolean"/>'
           '<graph edgedefault="undirected">'
           '<node id="a"><data key="i">1</data><data key="s">1</data><data key="b">1</data></node>'
           '<node id="c"><data key="s">1</data><data key="i">1</data></node></graph></graphml>')
    attributes = [data for _, data in ostrel.read_graphml(doc).nodes()]
    assert attributes == [{"i": 1, "s": "1", "b": True}, {"s": "1", "i": 1}]
    assert [type(v) for data in attributes for v in data.values()] == [int, str, bool, str, int]
