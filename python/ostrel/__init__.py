"""ostrel: fast DOT and GraphML reading, into ostrel.Graph or straight into NetworkX.

    >>> import ostrel
    >>> g = ostrel.read_graphml("network.graphml")           # an ostrel.Graph
    >>> G = ostrel.read_graphml("network.graphml", networkx=True)  # as networkx.read_graphml gives it
    >>> G = ostrel.read_dot(b"digraph { a -> b [w=2] }", networkx=True)
    >>> ostrel.write_graphml(G, "copy.graphml")              # a NetworkX graph through ostrel's writer

A source is a path (str or os.PathLike), bytes, a str holding the text itself,
or a binary file object. A str is taken as the text when it could not be a
file's name: for DOT when it holds "{", for GraphML when it holds "<"; pass a
pathlib.Path to read a file whose name holds one of those.

Names and values are read as bytes and decoded as UTF-8; a byte that is not
UTF-8 (a Latin-1 DOT file, say) becomes a lone surrogate ("surrogateescape"),
which write_dot turns back into the same byte; write_graphml, whose output is
always UTF-8, writes it as the Latin-1 character of that byte.

Reading releases the GIL, so several threads read at once.
"""

import contextlib
import gc
import io
import os
from typing import Any, Callable, Iterator, Optional, Tuple, Union

from . import _core
from ._core import Graph, __version__
from ._errors import DirectednessError, DotSyntaxError, Error, GraphMLError, XMLError

__all__ = [
    "Graph",
    "read_dot",
    "read_graphml",
    "write_dot",
    "write_graphml",
    "to_networkx",
    "from_networkx",
    "Error",
    "DotSyntaxError",
    "GraphMLError",
    "XMLError",
    "DirectednessError",
    "__version__",
]

Source = Union[str, bytes, "os.PathLike[str]", io.BufferedIOBase, io.RawIOBase, Any]


def _source_bytes(source: Source, holds_text: Callable[[str], bool]) -> Tuple[bytes, Optional[str]]:
    """The bytes of a source, and the name of the file they came from."""
    if isinstance(source, bytes):
        return source, None
    if isinstance(source, (bytearray, memoryview)):
        return bytes(source), None
    if isinstance(source, str) and holds_text(source):
        return source.encode("utf-8", "surrogateescape"), None
    if isinstance(source, (str, os.PathLike)):
        path = os.fspath(source)
        with open(path, "rb") as f:
            return f.read(), os.fsdecode(path)
    read = getattr(source, "read", None)
    if read is None:
        raise TypeError(f"cannot read a graph from {type(source).__name__}: pass a path, bytes, text or a file")
    data = read()
    if isinstance(data, str):
        data = data.encode("utf-8", "surrogateescape")
    name = getattr(source, "name", None)
    return bytes(data), name if isinstance(name, str) else None


def _read(read: Callable[[bytes], Graph], data: bytes, filename: Optional[str]) -> Graph:
    try:
        return read(data)
    except Error as e:
        e.filename = filename
        raise


def read_dot(source: Source, *, directed: Optional[bool] = None, networkx: bool = False,
             create_using: Any = None) -> Any:
    """Reads a DOT graph.

    directed: None takes the kind the text names (graph or digraph); True or
    False requires that kind and raises DirectednessError for the other.

    Returns an ostrel.Graph, or with networkx=True (or a create_using, as
    to_networkx takes it) a NetworkX graph: a MultiGraph or MultiDiGraph (a
    Graph or DiGraph when strict), as networkx.nx_agraph.read_dot gives.

    Raises DotSyntaxError (with line, column and offset) for a text that is
    not DOT, and OSError for a file that cannot be read.
    """
    if directed is not None and not isinstance(directed, bool):
        raise TypeError(f"directed must be None, True or False, not {directed!r}")
    data, filename = _source_bytes(source, lambda text: "{" in text)
    g = _read(lambda text: _core.read_dot(text, directed), data, filename)
    del data  # not kept while the NetworkX graph is built
    return to_networkx(g, create_using=create_using) if networkx or create_using is not None else g


def read_graphml(source: Source, *, graph: Union[int, str] = 0, networkx: bool = False,
                 create_using: Any = None) -> Any:
    """Reads a GraphML graph.

    graph: the index of the top-level graph to read (0 is the first), or
    "all" for every top-level graph, into one graph. Graphs nested directly
    in a selected graph are read with it.

    Values are converted by their key's attr.type: int and long to int,
    float and double to float, boolean to bool (true, false, 1 or 0, in any
    case); a value whose text is not of its type, and every other type, stays
    a str. Node ids are the node names, edge ids the edges' ids.

    Returns an ostrel.Graph, or with networkx=True (or a create_using, as
    to_networkx takes it) a NetworkX graph as networkx.read_graphml gives: a
    MultiGraph or MultiDiGraph when two edges join the same nodes.

    Raises XMLError (with line) for a text that is not well-formed XML,
    GraphMLError for a document that is not a graph ostrel can build (with
    the line and offset of the element at fault) or has no graph of that
    index, DirectednessError for a document whose edges are of both kinds
    (with the line and offset of the edge), and OSError for a file that
    cannot be read.
    """
    if graph == "all":
        index = _core.all_graphs
    elif isinstance(graph, int) and not isinstance(graph, bool) and graph >= 0:
        index = graph
    else:
        raise ValueError(f'graph must be an index (0, 1, ...) or "all", not {graph!r}')
    data, filename = _source_bytes(source, lambda text: "<" in text)
    g = _read(lambda text: _core.read_graphml(text, index), data, filename)
    del data  # not kept while the NetworkX graph is built
    return to_networkx(g, create_using=create_using) if networkx or create_using is not None else g


def _is_plain_networkx_class(nx: Any, G: Any) -> bool:
    """Whether G is of a NetworkX class itself, whose containers are plain
    dicts; a subclass may change them or its methods, and is built through
    its methods."""
    return type(G) in (nx.Graph, nx.DiGraph, nx.MultiGraph, nx.MultiDiGraph)


def to_networkx(g: Graph, *, multigraph: Optional[bool] = None, create_using: Any = None) -> Any:
    """The graph as a NetworkX graph.

    The class is create_using's (a class or an empty instance), or else the
    directed or undirected one, and a multigraph as multigraph says. When it
    says nothing: for a DOT graph a multigraph unless it is strict, as
    networkx.nx_agraph.read_dot gives; for any other a multigraph only when
    two edges join the same nodes, as networkx.read_graphml decides.

    Nodes are named by their names and carry their attributes. In a
    multigraph an edge's id is its key (an int when it reads as one), and an
    edge without one takes the lowest unused integer key of its two ends; in
    any other graph a non-empty id is the edge's "id" attribute, unless the
    edge has one. A DOT graph's name goes into G.graph["name"] and its
    edges' ports into their "tailport" and "headport" attributes, as
    networkx.nx_agraph.read_dot puts them. The graph attributes go into
    G.graph. Nodes and edges are
    added in order, as add_nodes_from and add_edges_from add them: a
    repeated edge of a graph that is not a multigraph updates its data.
    """
    import networkx as nx

    if create_using is None:
        if multigraph is None:
            multigraph = not g.strict if g.source_format == "dot" else g.has_parallel_edges()
        classes = (nx.MultiDiGraph, nx.MultiGraph) if multigraph else (nx.DiGraph, nx.Graph)
        create_using = classes[0] if g.directed else classes[1]
    elif multigraph is not None:
        raise TypeError("to_networkx takes multigraph or create_using, not both")
    G = nx.empty_graph(0, create_using)
    with _collector_paused():
        if _is_plain_networkx_class(nx, G):
            _core.fill_networkx(g, G)
        else:
            graph_attributes, nodes, edges = _core.networkx_parts(g, G.is_multigraph())
            G.graph.update(graph_attributes)
            G.add_nodes_from(nodes)
            G.add_edges_from(edges)
    return G


@contextlib.contextmanager
def _collector_paused() -> Iterator[None]:
    """Pauses the cyclic garbage collector, if it runs: building a graph makes
    millions of dicts and no cycle, and each collection would walk them all."""
    was_enabled = gc.isenabled()
    gc.disable()
    try:
        yield
    finally:
        if was_enabled:
            gc.enable()


# Dict-valued entries that networkx.read_graphml adds to G.graph for the key
# defaults; ostrel's reader gives each node and edge its defaults instead.
_KEY_DEFAULT_ENTRIES = ("node_default", "edge_default")


def from_networkx(G: Any) -> Graph:
    """A NetworkX graph as an ostrel.Graph, for ostrel's writers.

    Node names are str(node), in G's node order. A multigraph's edge keys
    become edge ids (str(key)); in any other graph an edge's "id" attribute,
    when it is a str, becomes its id, as to_networkx puts it there. Values
    must be str, int, float or bool (TypeError otherwise), and keep their type
    in GraphML. The node_default and edge_default dicts of a graph that
    networkx.read_graphml read are left out.
    """
    index = {node: i for i, node in enumerate(G)}
    nodes = [(str(node), data) for node, data in G.nodes(data=True)]
    if G.is_multigraph():
        edges = [(index[u], index[v], str(key), data) for u, v, key, data in G.edges(keys=True, data=True)]
    else:
        edges = [_simple_edge(index[u], index[v], data) for u, v, data in G.edges(data=True)]
    attributes = {name: value for name, value in G.graph.items()
                  if not (name in _KEY_DEFAULT_ENTRIES and isinstance(value, dict))}
    return _core.graph_from_lists(G.is_directed(), attributes, nodes, edges)


def _simple_edge(u: int, v: int, data: dict) -> Tuple[int, int, str, dict]:
    edge_id = data.get("id")
    if not isinstance(edge_id, str):
        return (u, v, "", data)
    return (u, v, edge_id, {name: value for name, value in data.items() if name != "id"})


Target = Union[None, str, "os.PathLike[str]", Any]


def _write(data: bytes, target: Target) -> Optional[bytes]:
    if target is None:
        return data
    if isinstance(target, (str, os.PathLike)):
        with open(target, "wb") as f:
            f.write(data)
        return None
    if isinstance(target, io.TextIOBase):
        target.write(data.decode("utf-8", "surrogateescape"))
        return None
    target.write(data)
    return None


def write_dot(g: Any, target: Target = None) -> Optional[bytes]:
    """Writes an ostrel.Graph or a NetworkX graph as DOT that read_dot and
    Graphviz read back; to a path or a file object, or, with no target,
    returns it as bytes. DOT has no value types: read back, every value is a
    str."""
    if not isinstance(g, Graph):
        g = from_networkx(g)
    return _write(_core.write_dot(g), target)


def write_graphml(g: Any, target: Target = None) -> Optional[bytes]:
    """Writes an ostrel.Graph or a NetworkX graph as GraphML that
    read_graphml, NetworkX and other GraphML readers read back, each value
    under a key of its type; to a path or a file object, or, with no target,
    returns it as bytes."""
    if not isinstance(g, Graph):
        g = from_networkx(g)
    return _write(_core.write_graphml(g), target)
