"""The exceptions ostrel raises: one hierarchy under ostrel.Error, a ValueError.

Each carries the library's own message text in ``.message``; ``str(e)`` puts
the position in front of it where one is known.
"""

from typing import Optional

__all__ = ["Error", "DotSyntaxError", "GraphMLError", "XMLError", "DirectednessError"]


class Error(ValueError):
    """A text ostrel cannot read, or a graph it cannot write."""

    def __init__(self, message: str) -> None:
        super().__init__(message)
        self.message = message
        self.filename: Optional[str] = None  # the file read, when the source was a path

    def _where(self) -> str:
        return ""

    def __str__(self) -> str:
        where = self._where()
        if self.filename is not None:
            where = self.filename + (":" + where if where else "")
        return where + ": " + self.message if where else self.message


class DotSyntaxError(Error):
    """A lexical or syntax error of a DOT text.

    ``line`` and ``column`` are 1-based and counted in bytes; ``offset`` is the
    number of bytes before the offending one. An error at the end of the text
    points just past its last byte.
    """

    def __init__(self, message: str, line: int, column: int, offset: int) -> None:
        super().__init__(message)
        self.line = line
        self.column = column
        self.offset = offset

    def _where(self) -> str:
        return f"{self.line}:{self.column}" if self.line else ""

    def __reduce__(self):  # type: ignore[no-untyped-def]
        return (type(self), (self.message, self.line, self.column, self.offset))


class GraphMLError(Error):
    """A GraphML document that does not describe a graph ostrel can build: a
    key with a bad ``for``, a node without an id, an edge without an end, a
    data element without a key, a graph without edgedefault, no graphml
    element, or no graph of the index asked for.

    ``line`` is the 1-based line of the element at fault (of its ``<``) and
    ``offset`` the number of bytes before that ``<``; both are None when there
    is no element to point at.
    """

    def __init__(self, message: str, line: Optional[int] = None, offset: Optional[int] = None) -> None:
        super().__init__(message)
        self.line = line
        self.offset = offset

    def _where(self) -> str:
        return str(self.line) if self.line else ""

    def __reduce__(self):  # type: ignore[no-untyped-def]
        return (type(self), (self.message, self.line, self.offset))


class XMLError(GraphMLError):
    """A GraphML text that is not well-formed XML; ``line`` is 1-based, 0 when
    no line is known, and ``offset`` is None."""

    def __init__(self, message: str, line: int) -> None:
        super().__init__(message, line)

    def __reduce__(self):  # type: ignore[no-untyped-def]
        return (type(self), (self.message, self.line))


class DirectednessError(Error):
    """The text's directedness differs from the one asked for. ``directed``
    is the kind of the text: True when it is directed. From GraphML, ``line``
    and ``offset`` give the edge element at fault as GraphMLError's do; from
    DOT they are None."""

    def __init__(self, message: str, directed: bool, line: Optional[int] = None,
                 offset: Optional[int] = None) -> None:
        super().__init__(message)
        self.directed = directed
        self.line = line
        self.offset = offset

    def _where(self) -> str:
        return str(self.line) if self.line else ""

    def __reduce__(self):  # type: ignore[no-untyped-def]
        return (type(self), (self.message, self.directed, self.line, self.offset))
