// Reading one input: loading its bytes, choosing the reader, timing the
// library, and turning the library's errors into message lines, with where
// the element at fault is and what a user can do.
#include "read_input.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <iterator>
#include <new>

#include "dot_input.hpp"
#include "messages.hpp"
#include "ostrel/property_tree/ptree_error.hpp"
#include "ostrel/regex/regex_error.hpp"

namespace ostrel_graph {
namespace {

// The bytes of a file, or why they cannot be had (the system's words).
bool load_file(const std::string& file_name, std::string& content, std::string& reason) {
  const int fd = ::open(file_name.c_str(), O_RDONLY);
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  struct stat status;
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
      if (errno == EINTR) continue;
      reason = std::strerror(errno);
      ::close(fd);
      return false;
    }
    content.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return true;
}

bool load_content(const std::string& file_name, std::string& content, std::string& reason) {
  if (file_name != "-") return load_file(file_name, content, reason);
  content.assign(std::istreambuf_iterator<char>(std::cin.rdbuf()), std::istreambuf_iterator<char>());
  if (!std::cin.bad()) return true;
  reason = "read error";
  return false;
}

std::string missing_graph_message(unsigned long long desired_idx, std::size_t count, const char* what,
                                  const char* kind = "") {
  return "no graph " + std::to_string(desired_idx) + ": the " + what + " has " + std::to_string(count) + " " +
         kind + (count == 1 ? "graph" : "graphs");
}

// What to do about input in another format than the one it was read as.
std::string format_hint(const std::string& content, graph_format format) {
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
  if (request.graph_index != all_graphs && request.graph_index >= graphs.count) {
    outcome.error = missing_graph_message(request.graph_index, graphs.count, "file");
    return;
  }
  outcome.graph = std::move(graphs.graph);
  outcome.more_dot_graphs = graphs.more;
}

void read_graphml(const std::string& content, const command_line& request, read_outcome& outcome) {
  ostrel::graphml_detail::graphml_scan& scan = outcome.scan;
  outcome.graph = ostrel::attributed_graph_detail::read_graphml_scanned(content, request.graph_index,
                                                                       ostrel::read_options(), scan);
  const auto& layout = scan.layout;
  if (layout.root && request.graph_index != all_graphs && request.graph_index >= layout.top_level_graphs)
    outcome.error =
        missing_graph_message(request.graph_index, layout.top_level_graphs, "document", "top-level ");
}

// Reads the graph and times it.
void read_graph(const std::string& content, const command_line& request, read_outcome& outcome) {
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
  const unclosed_construct unclosed = find_unclosed_construct(content);
  if (unclosed.offset == unclosed_construct().offset || unclosed.offset > e.offset()) return text;
  const text_position at = position_of(content, unclosed.offset);
  return text + "\n" + located(name, at.line, at.column, std::string("note: the ") + unclosed.what +
                                                             " that starts here is never closed");
}

// The offset of the element a GraphML error is about, when the scan found it.
std::size_t graphml_fault_offset(const ostrel::graphml_detail::graphml_faults& faults,
                                 const std::string& what) {
  const auto names = [&what](const char* path) { return what.find(path) != std::string::npos; };
  if (names("(<xmlattr>/id)")) return faults.node_without_id;
  if (names("(<xmlattr>/key)")) return faults.data_without_key;
  if (names("(<xmlattr>/source)")) return faults.edge_without_source;
  if (names("(<xmlattr>/target)")) return faults.edge_without_target;
  if (names("(<xmlattr>/edgedefault)")) return faults.graph_without_edgedefault;
  if (names("Attribute for is not valid")) return faults.key_with_bad_for;
  return ostrel::graphml_detail::graphml_faults::npos;
}

std::string graphml_error(const std::string& name, const std::string& content,
                          const ostrel::graphml_detail::graphml_faults& faults, const std::string& what,
                          bool directedness) {
  const std::size_t offset = directedness ? faults.edge_of_other_kind : graphml_fault_offset(faults, what);
  if (offset == ostrel::graphml_detail::graphml_faults::npos) return located(name, what);
  const std::uint64_t line = position_of(content, offset).line;
  std::string text = located(name, line, 0, what);
  if (directedness)
    text += "\n" + located(name, line, 0,
                           "note: edge " + faults.other_kind_ends + " is " +
                               (faults.other_kind_directed ? "directed" : "undirected") +
                               ", but the first edge is " +
                               (faults.other_kind_directed ? "undirected" : "directed"));
  return text;
}

std::string with_hint(std::string error, const std::string& content, graph_format format) {
  const std::string hint = format_hint(content, format);
  return hint.empty() ? error : error + "\n" + error.substr(0, error.find(':') + 1) + " " + hint;
}

}  // namespace

std::string display_name(const std::string& file_name) { return file_name == "-" ? "<stdin>" : file_name; }

read_outcome read_input(const std::string& file_name, const command_line& request) {
  read_outcome outcome;
  const std::string name = display_name(file_name);
  std::string content;
  std::string reason;
  if (!load_content(file_name, content, reason)) {
    outcome.error = located(name, reason);
    return outcome;
  }
  outcome.format = choose_format(request.from, file_name, content);
  const auto& faults = outcome.scan.extras.faults;
  try {
    read_graph(content, request, outcome);
    if (!outcome.error.empty()) outcome.error = located(name, outcome.error);
    return outcome;
  } catch (const ostrel::bad_graphviz_syntax& e) {
    outcome.error = dot_error(name, content, e);
  } catch (const ostrel::property_tree::file_parser_error& e) {
    outcome.error = located(name, e.line(), 0, e.message());
  } catch (const ostrel::property_tree::ptree_error& e) {
    outcome.error = graphml_error(name, content, faults, e.what(), false);
  } catch (const ostrel::directed_graph_error& e) {
    outcome.error = graphml_error(name, content, faults, e.what(), true);
  } catch (const ostrel::undirected_graph_error& e) {
    outcome.error = graphml_error(name, content, faults, e.what(), true);
  } catch (const ostrel::graph_exception& e) {
    outcome.error = graphml_error(name, content, faults, e.what(), false);
  } catch (const ostrel::regex_error& e) {
    outcome.error = located(name, e.what());
  } catch (const ostrel::bad_lexical_cast& e) {
    outcome.error = located(name, e.what());
  } catch (const std::bad_alloc&) {
    outcome.error = located(name, "out of memory");
  }
  outcome.error = with_hint(outcome.error, content, outcome.format);
  return outcome;
}

}  // namespace ostrel_graph
