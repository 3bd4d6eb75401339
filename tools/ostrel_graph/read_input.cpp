// Reading one input: loading its bytes, choosing the reader, timing the
// library, and turning the library's errors into message lines, with where
// the element at fault is and what a user can do.
#include "read_input.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <iostream>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "dot_input.hpp"
#include "messages.hpp"
#include "ostrel/exception/element_position.hpp"
#include "ostrel/graph/detail/graphml_layout.hpp"
#include "ostrel/property_tree/detail/xml_dom.hpp"
#include "ostrel/property_tree/ptree_error.hpp"
#include "ostrel/regex/regex_error.hpp"

namespace ostrel_graph {
namespace {

// The bytes of a file, or why they cannot be had (the system's words).
bool load_file(const std::string& file_name, std::string& content, std::string& reason) {
  // Content is appended to, not replaced, so the caller passes an empty string. Each path after a
  // successful open closes the descriptor.
  const int fd = ::open(file_name.c_str(), O_RDONLY);
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  struct stat status;
  // Opening a directory for reading succeeds, so it has to be recognised here. The successful
  // fstat leaves no error in errno, hence the explicit EISDIR. If fstat itself fails, the read
  // loop still gets its try.
  if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(fd);
    reason = std::strerror(EISDIR);
    return false;
  }
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      // A signal arrived before any data did; nothing was lost, so the read is repeated.
      if (errno == EINTR) continue;
      // Taken before close(), which may overwrite errno.
      reason = std::strerror(errno);
      ::close(fd);
      return false;
    }
    // A read may return fewer bytes than asked for, so just the received count is added and the
    // loop runs until a read returns 0.
    content.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return true;
}

bool load_content(const std::string& file_name, std::string& content, std::string& reason) {
  if (file_name != "-") return load_file(file_name, content, reason);
  // Reading from the stream buffer keeps whitespace and line breaks, which formatted extraction
  // with >> would skip.
  content.assign(std::istreambuf_iterator<char>(std::cin.rdbuf()), std::istreambuf_iterator<char>());
  if (!std::cin.bad()) return true;
  reason = "read error";
  return false;
}

// With index 3 and count 1 for "file" this gives "no graph 3: the file has 1 graph". A kind brings
// its own trailing space, as in "top-level ". The file name is added later by read_input().
std::string missing_graph_message(unsigned long long desired_idx, std::size_t count, const char* what,
                                  const char* kind = "") {
  return "no graph " + std::to_string(desired_idx) + ": the " + what + " has " + std::to_string(count) + " " +
         kind + (count == 1 ? "graph" : "graphs");
}

// What to do about input in another format than the one it was read as.
std::string format_hint(const std::string& content, graph_format format) {
  // The size test keeps the two index accesses in range. The casts matter where char is signed:
  // there the byte 0x8B would compare as -117 and never match. This test comes first, so
  // compressed input gets no advice about --from.
  if (content.size() >= 2 && static_cast<unsigned char>(content[0]) == 0x1F &&
      static_cast<unsigned char>(content[1]) == 0x8B)
    return "hint: gzip-compressed input: decompress it or pass it through zcat";
  if (format == graph_format::dot && looks_like_xml(content))
    return "hint: looks like GraphML; try --from graphml";
  if (format == graph_format::graphml && !looks_like_xml(content))
    return "hint: looks like DOT; try --from dot";
  return std::string();
}

void read_dot(const std::string& content, const command_line& request, read_outcome& outcome) {
  dot_graphs graphs = read_dot_graphs(content, request.graph_index);
  // Indexes count from 0, so with 2 graphs index 2 is the first one refused. The all_graphs value
  // is no index and is exempt from the comparison.
  if (request.graph_index != all_graphs && request.graph_index >= graphs.count) {
    outcome.error = missing_graph_message(request.graph_index, graphs.count, "file");
    return;
  }
  outcome.graph = std::move(graphs.graph);
  outcome.more_dot_graphs = graphs.more;
}

void read_graphml(const std::string& content, const command_line& request, read_outcome& outcome) {
  // A reference into the outcome, so what the scan records stays available to the caller after the
  // read.
  ostrel::graphml_detail::graphml_scan& scan = outcome.scan;
  outcome.graph = ostrel::attributed_graph_detail::read_graphml_scanned(content, request.graph_index,
                                                                       ostrel::read_options(), scan);
  const auto& layout = scan.layout;
  // The count is compared only when the layout has a root. The error is set after the read has
  // finished, and read_input() puts the input's name in front.
  if (layout.root && request.graph_index != all_graphs && request.graph_index >= layout.top_level_graphs)
    outcome.error =
        missing_graph_message(request.graph_index, layout.top_level_graphs, "document", "top-level ");
}

// Reads the graph and times it.
void read_graph(const std::string& content, const command_line& request, read_outcome& outcome) {
  // A steady clock is not moved by changes to the system time, so the difference cannot be
  // negative. If the reader throws, seconds keeps its initial 0.
  const auto start = std::chrono::steady_clock::now();
  if (outcome.format == graph_format::dot) read_dot(content, request, outcome);
  else read_graphml(content, request, outcome);
  outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The error line of a DOT error, and a note where the string, comment or
// HTML string it is about began.
std::string dot_error(const std::string& name, const std::string& content,
                      const ostrel::bad_graphviz_syntax& e) {
  std::string text = located(name, e.line(), e.column(), e.message());
  const std::string& message = e.message();
  if (message.rfind("Invalid character", 0) != 0 && message.rfind("Unclosed HTML string", 0) != 0)
    return text;
  // Only these two kinds of message lead to a search for an unclosed construct, since there the
  // reported position can lie far behind the place where the construct began.
  const unclosed_construct unclosed = find_unclosed_construct(content);
  // The offset of a default-constructed result stands for "nothing found". A construct that starts
  // after the error cannot have caused it, so it gets no note either.
  if (unclosed.offset == unclosed_construct().offset || unclosed.offset > e.offset()) return text;
  const text_position at = position_of(content, unclosed.offset);
  return text + "\n" + located(name, at.line, at.column, std::string("note: the ") + unclosed.what +
                                                             " that starts here is never closed");
}

// "b -> c" or "b -- c": the ends of the edge element whose "<" is at
// `offset` of the text the reader accepted.
std::string edge_ends(const std::string& content, std::uint64_t offset, bool directed) {
  namespace dom = ostrel::property_tree::detail::xml_dom;
  // The parser is given a writable, zero-terminated buffer, so the text is copied from the element
  // to the end of the content. The offset must not exceed the content's size.
  std::vector<char> tag(content.begin() + static_cast<std::ptrdiff_t>(offset), content.end());
  tag.push_back('\0');
  const std::unique_ptr<dom::dom_document> document = dom::dom_document::create();
  const dom::dom_node& edge = document->parse_element<dom::condense_text>(tag.data(), true);
  using ostrel::graphml_detail::attribute_text;
  return attribute_text(edge, "source") + (directed ? " -> " : " -- ") + attribute_text(edge, "target");
}

// The error line of a GraphML error, on the line of the element at fault
// where the error has one; a directedness error gets a note in plain words,
// as its fixed text names the DOT reader.
std::string graphml_error(const std::string& name, const std::string& content, const std::exception& e,
                          std::optional<bool> directed_edge = std::nullopt) {
  // The position is looked up at run time, because the static type std::exception says nothing
  // about it. An error without a position is reported with the input's name alone.
  const auto* at = dynamic_cast<const ostrel::element_position*>(&e);
  if (at == nullptr || !at->has_position()) return located(name, e.what());
  std::string text = located(name, at->line(), 0, e.what());
  // Set only for directedness errors, where it tells the kind of the offending edge; the first
  // edge is then of the other kind. With true the note reads like "edge b -> c is directed, but
  // the first edge is undirected".
  if (directed_edge) {
    const bool directed = *directed_edge;
    text += "\n" + located(name, at->line(), 0,
                           "note: edge " + edge_ends(content, at->offset(), directed) + " is " +
                               (directed ? "directed" : "undirected") + ", but the first edge is " +
                               (directed ? "undirected" : "directed"));
  }
  return text;
}

// The hint goes on its own line behind the part of the error up to its first colon: "a.dot:3:5:
// text" is followed by "a.dot: hint: ...". Without a hint the error comes back unchanged.
std::string with_hint(std::string error, const std::string& content, graph_format format) {
  const std::string hint = format_hint(content, format);
  return hint.empty() ? error : error + "\n" + error.substr(0, error.find(':') + 1) + " " + hint;
}

}  // namespace

std::string display_name(const std::string& file_name) {
  return file_name == "-" ? "<stdin>" : file_name;
}

// Reports failures through outcome.error. A failed load returns at once; the exception types
// listed below become message lines, and any other type passes through to the caller.
read_outcome read_input(const std::string& file_name, const command_line& request) {
  read_outcome outcome;
  const std::string name = display_name(file_name);
  std::string content;
  std::string reason;
  if (!load_content(file_name, content, reason)) {
    outcome.error = located(name, reason);
    return outcome;
  }
  // Stored before the try block, because the hint after a failed read depends on the format that
  // was used.
  outcome.format = choose_format(request.from, file_name, content);
  try {
    read_graph(content, request, outcome);
    // An error at this point is a graph index that does not exist. The input was parsed, so a hint
    // about its format would mislead, and the return skips it.
    if (!outcome.error.empty()) outcome.error = located(name, outcome.error);
    return outcome;
  } catch (const ostrel::bad_graphviz_syntax& e) {
    // Handlers are tried from top to bottom, so a type must stay above any of its base classes, or
    // the base's handler would take it and lose the extra detail.
    outcome.error = dot_error(name, content, e);
  } catch (const ostrel::property_tree::file_parser_error& e) {
    outcome.error = located(name, e.line(), 0, e.message());
  } catch (const ostrel::property_tree::ptree_error& e) {
    outcome.error = graphml_error(name, content, e);
  } catch (const ostrel::directed_graph_error& e) {
    // The flag is the direction of the edge at fault: true here, false in the next handler.
    // graphml_error() uses it to word the note.
    outcome.error = graphml_error(name, content, e, true);
  } catch (const ostrel::undirected_graph_error& e) {
    outcome.error = graphml_error(name, content, e, false);
  } catch (const ostrel::graph_exception& e) {
    outcome.error = graphml_error(name, content, e);
  } catch (const ostrel::regex_error& e) {
    outcome.error = located(name, e.what());
  } catch (const ostrel::bad_lexical_cast& e) {
    outcome.error = located(name, e.what());
  } catch (const std::bad_alloc&) {
    outcome.error = located(name, "out of memory");
  }
  // Reached only after a caught exception; successful reads and missing graph indexes have
  // returned already.
  outcome.error = with_hint(outcome.error, content, outcome.format);
  return outcome;
}

}  // namespace ostrel_graph
