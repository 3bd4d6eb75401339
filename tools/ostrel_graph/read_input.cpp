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

std::string missing_graph_message(unsigned long long desired_idx, std::size_t top_level_count) {
  return "no graph " + std::to_string(desired_idx) + ": the document has " + std::to_string(top_level_count) +
         (top_level_count == 1 ? " top-level graph" : " top-level graphs");
}

// Reads the graph and times the library; a GraphML graph names its vertices
// by their node ids and takes the kind of its edgedefault.
void read_graph(const std::string& content, const command_line& request, read_outcome& outcome) {
  const auto start = std::chrono::steady_clock::now();
  if (outcome.format == graph_format::dot) {
    outcome.graph = ostrel::read_dot_text(content);
  } else {
    ostrel::graphml_detail::graphml_layout layout;
    outcome.graph = ostrel::attributed_graph_detail::read_graphml_laid_out(content, request.graph_index,
                                                                          ostrel::read_options(), layout);
    if (layout.root && request.graph_index != all_graphs && request.graph_index >= layout.top_level_graphs)
      outcome.error = missing_graph_message(request.graph_index, layout.top_level_graphs);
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
    read_graph(content, request, outcome);
    if (!outcome.error.empty()) outcome.error = located(name, outcome.error);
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
