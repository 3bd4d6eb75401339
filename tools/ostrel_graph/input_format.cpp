// Choosing the reader for an input.
#include "input_format.hpp"

#include <cstddef>

namespace ostrel_graph {
namespace {

// Settles the reader for an input by the strongest evidence at hand: choose_format takes a forced
// format first, then a known extension, then the first character of the content that is not blank.
// An empty result from lowered_extension, like an unknown extension, passes the decision on to the
// content.
std::string lowered_extension(const std::string& file_name) {
  const std::size_t slash = file_name.find_last_of('/');
  const std::size_t dot = file_name.find_last_of('.');
  // In "runs.v2/graph" the last dot comes before the last slash, so it belongs to a directory and
  // the file has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
  std::string extension = file_name.substr(dot + 1);
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return extension;
}

}  // namespace

bool looks_like_xml(const std::string& content) {
  std::size_t i = content.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (i < content.size() && (content[i] == ' ' || content[i] == '\t' || content[i] == '\n' || content[i] == '\r'))
    ++i;
  // Empty or blank content is not XML, so choose_format falls back to DOT for it.
  return i < content.size() && content[i] == '<';
}

const char* format_name(graph_format format) { return format == graph_format::dot ? "dot" : "graphml"; }

graph_format choose_format(input_format forced, const std::string& file_name, const std::string& content) {
  if (forced == input_format::dot) return graph_format::dot;
  if (forced == input_format::graphml) return graph_format::graphml;
  const std::string extension = file_name == "-" ? std::string() : lowered_extension(file_name);
  if (extension == "dot" || extension == "gv") return graph_format::dot;
  if (extension == "graphml" || extension == "xml") return graph_format::graphml;
  return looks_like_xml(content) ? graph_format::graphml : graph_format::dot;
}

}  // namespace ostrel_graph
