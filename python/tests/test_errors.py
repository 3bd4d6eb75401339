"""Errors: each broken input raises its class with the library's message and
its position; the classes form one hierarchy under ostrel.Error."""

import pickle

import pytest

import ostrel

# (text, class, line, column, offset, message)
DOT_ERRORS = [
    (b"digraph { a -> }", ostrel.DotSyntaxError, 1, 16, 15,
     'Wanted "subgraph", "{", or identifier to start node or subgraph (token is "<right_brace> \'}\'")'),
    (b"graph { a -- b", ostrel.DotSyntaxError, 1, 15, 14, "Invalid start token for statement (token is \"<eof> ''\")"),
    (b'graph { "abc', ostrel.DotSyntaxError, 1, 9, 8, "Invalid character (char is '\"')"),
    (b"graph { a -> b }", ostrel.DotSyntaxError, 1, 11, 10,
     "Using -> in undirected graph (token is \"<dash-greater> '->'\")"),
    (b"graph {\n  a [label=<b>]\n  b [label=<x ]\n}", ostrel.DotSyntaxError, 3, 12, 35,
     "Invalid contents in HTML string (char is '<')"),
    (b"graph { a\x01 }", ostrel.DotSyntaxError, 1, 10, 9, "Invalid character (char is '\x01')"),
    (b"", ostrel.DotSyntaxError, 1, 1, 0, "Wanted \"graph\" or \"digraph\" (token is \"<eof> ''\")"),
    (b"digraph { subgraph }", ostrel.DotSyntaxError, 1, 20, 19,
     "Subgraph reference needs a name (token is \"<right_brace> '}'\")"),
]


@pytest.mark.parametrize("text, error, line, column, offset, message", DOT_ERRORS)
def test_dot_errors(text, error, line, column, offset, message):
    with pytest.raises(error) as caught:
        ostrel.read_dot(text)
    e = caught.value
    assert (e.line, e.column, e.offset, e.message) == (line, column, offset, message)
    assert str(e) == f"{line}:{column}: {message}"


UNDIRECTED_INTO_DIRECTED = "read_graphviz: Tried to read an undirected graph into a directed graph."
DIRECTED_INTO_UNDIRECTED = "read_graphviz: Tried to read a directed graph into an undirected graph."

# (text, class, line, the element at fault or None, message): line and offset
# (found from the element's start) are None where there is no element.
GRAPHML_ERRORS = [
    (b'<graphml>\n<key for="nodes"/><graph edgedefault="directed"/></graphml>', ostrel.GraphMLError, 2,
     b'<key', "parse error: Attribute for is not valid: nodes"),
    (b'<graphml><graph edgedefault="directed">\n\n<node/></graph></graphml>', ostrel.GraphMLError, 3,
     b"<node/>", "No such node (<xmlattr>/id)"),
    (b'<graphml><graph edgedefault="directed"><edge source="a"/></graph></graphml>', ostrel.GraphMLError, 1,
     b"<edge", "No such node (<xmlattr>/target)"),
    (b'<graphml>\n<graph><node id="a"/></graph></graphml>', ostrel.GraphMLError, 2, b"<graph>",
     "No such node (<xmlattr>/edgedefault)"),
    (b'<graphml><graph edgedefault="directed"><node id="a">\n<data key="k">x\n y</data>\n<data/></node></graph>'
     b"</graphml>", ostrel.GraphMLError, 4, b"<data/>", "No such node (<xmlattr>/key)"),
    (b"<graph/>", ostrel.GraphMLError, None, None, "No such node (graphml)"),
    (b"", ostrel.GraphMLError, None, None, "No such node (graphml)"),
    (b'<graphml><graph edgedefault="directed"/></graphml>\n<', ostrel.XMLError, 2, None, "expected element name"),
    (b'<graphml>\n<graph edgedefault="directed">\n<node id="a">\n</graph>', ostrel.XMLError, 4, None,
     "unexpected end of data"),
    (b'<graphml><graph edgedefault="directed"><edge source="a" target="b"/>\n'
     b'<edge source="a" target="b" directed="false"/></graph></graphml>', ostrel.DirectednessError, 2,
     b'<edge source="a" target="b" directed', UNDIRECTED_INTO_DIRECTED),
    (b'<graphml><key for="node"/></graphml>', ostrel.GraphMLError, None, None,
     "graph 0 asked for, but the document has 0 top-level graphs"),
]


@pytest.mark.parametrize("text, error, line, element, message", GRAPHML_ERRORS)
def test_graphml_errors(text, error, line, element, message):
    with pytest.raises(error) as caught:
        ostrel.read_graphml(text)
    e = caught.value
    assert type(e) is error and e.message == message
    offset = text.index(element) if element else None
    assert (e.line, e.offset) == (line, offset)
    assert str(e) == (f"{line}: {message}" if line else message)


@pytest.mark.parametrize("text, directed, text_kind, message", [
    (b"graph { a -- b }", True, False, UNDIRECTED_INTO_DIRECTED),
    (b"digraph { a -> b }", False, True, DIRECTED_INTO_UNDIRECTED),
])
def test_dot_directedness_asked_for(text, directed, text_kind, message):
    with pytest.raises(ostrel.DirectednessError) as caught:
        ostrel.read_dot(text, directed=directed)
    e = caught.value
    assert (e.directed, e.message, e.line, e.offset) == (text_kind, message, None, None)


def test_hierarchy():
    assert issubclass(ostrel.Error, ValueError)
    for error in (ostrel.DotSyntaxError, ostrel.GraphMLError, ostrel.XMLError, ostrel.DirectednessError):
        assert issubclass(error, ostrel.Error)
    assert issubclass(ostrel.XMLError, ostrel.GraphMLError)


def test_an_error_read_from_a_file_names_it(write_file):
    path = write_file("broken.dot", b"graph {\n a -- \n}")
    with pytest.raises(ostrel.DotSyntaxError) as caught:
        ostrel.read_dot(path)
    assert caught.value.filename == str(path)
    assert str(caught.value).startswith(f"{path}:3:1: ")


@pytest.mark.parametrize("error", [
    ostrel.DotSyntaxError("m", 1, 2, 3), ostrel.XMLError("m", 4), ostrel.DirectednessError("m", True),
    ostrel.DirectednessError("m", False, 2, 10), ostrel.GraphMLError("m"), ostrel.GraphMLError("m", 3, 7)])
def test_errors_pickle(error):
    copy = pickle.loads(pickle.dumps(error))
    assert type(copy) is type(error) and vars(copy) == vars(error)


def test_unwritable_values_are_type_errors():
    networkx = pytest.importorskip("networkx")
    G = networkx.Graph()
    G.add_node("a", data=[1, 2])
    with pytest.raises(TypeError, match="list"):
        ostrel.write_graphml(G)
