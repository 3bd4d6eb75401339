// Reading one input: loading its bytes, choosing the reader, timing the
// library, recovering GraphML ids, and turning the library's errors into
// one-line messages.
#include "read_input.hpp"

#include <chrono>
#include <cstdint>
#include <fstream>
#include <ios>
#include <iostream>
#include <iterator>
#include <new>

#include "graphml_ids.hpp"
#include "ostrel/property_tree/ptree_error.hpp"
#include "ostrel/regex/regex_error.hpp"

namespace ostrel_graph {
namespace {

// False when the bytes cannot be read: no such file, no permission, a directory.
bool load_content(const std::string& file_name, std::string& content) {
  std::ifstream file;
  if (file_name != "-") {
    file.open(file_name, std::ios::binary);
    if (!file.is_open()) return false;
  }
  std::istream& in = file_name == "-" ? std::cin : file;
  try {
    content.assign(std::istreambuf_iterator<char>(in.rdbuf()), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {  // the file buffer's own report of a failed read
    return false;
  }
  return !in.bad();
}

// The message without the line break some error texts end with.
std::string one_line(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

// "NAME:LINE:COLUMN: message", leaving out a column or line of 0 (unknown).
std::string located(const std::string& name, std::uint64_t line, std::uint64_t column, const std::string& message) {
  std::string text = name + ":";
  if (line != 0) text += std::to_string(line) + ":";
  if (line != 0 && column != 0) text += std::to_string(column) + ":";
  return text + " " + one_line(message);
}

std::string located(const std::string& name, const std::string& message) { return located(name, 0, 0, message); }

// A GraphML graph is first tried as the kind its edgedefault names, so that
// a graph without edges gets that kind too.
void read_graph(const std::string& content, graph_format format, const command_line& request, bool directed,
                read_outcome& outcome) {
  ostrel::read_options options;
  options.directed = directed;
  const auto start = std::chrono::steady_clock::now();
  if (format == graph_format::dot) {
    outcome.graph = ostrel::read_dot_text(content, options);
  } else {
    outcome.graph = ostrel::read_graphml_text(content, request.graph_index, options);
  }
  outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

std::string display_name(const std::string& file_name) { return file_name == "-" ? "<stdin>" : file_name; }

read_outcome read_input(const std::string& file_name, const command_line& request) {
  read_outcome outcome;
  const std::string name = display_name(file_name);
  std::string content;
  if (!load_content(file_name, content)) {
    outcome.error = located(name, "cannot read file");
    return outcome;
  }
  outcome.format = choose_format(request.from, file_name, content);
  try {
    if (outcome.format == graph_format::dot) {
      read_graph(content, outcome.format, request, false, outcome);
    } else {
      const graphml_layout layout = scan_graphml_layout(content, request.graph_index);
      read_graph(content, outcome.format, request, layout.directed, outcome);
      if (!layout.error.empty()) outcome.error = located(name, layout.error);
      apply_graphml_ids(layout, outcome.graph);
    }
  } catch (const ostrel::bad_graphviz_syntax& e) {
    outcome.error = located(name, e.line(), e.column(), e.message());
  } catch (const ostrel::property_tree::file_parser_error& e) {
    outcome.error = located(name, e.line(), 0, e.message());
  } catch (const ostrel::property_tree::ptree_error& e) {
    outcome.error = located(name, e.what());
  } catch (const ostrel::graph_exception& e) {
    outcome.error = located(name, e.what());
  } catch (const ostrel::regex_error& e) {
    outcome.error = located(name, e.what());
  } catch (const ostrel::bad_lexical_cast& e) {
    outcome.error = located(name, e.what());
  } catch (const std::bad_alloc&) {
    outcome.error = located(name, "out of memory");
  }
  return outcome;
}

}  // namespace ostrel_graph
