// Which reader an input goes to. Tested by tests/tool/tool_parts_test.cpp.
#ifndef OSTREL_TOOLS_OSTREL_GRAPH_INPUT_FORMAT_HPP
#define OSTREL_TOOLS_OSTREL_GRAPH_INPUT_FORMAT_HPP

#include <string>

#include "command_line.hpp"

namespace ostrel_graph {

enum class graph_format {
  dot,      // the DOT reader
  graphml,  // the GraphML reader
};

const char* format_name(graph_format format);

// The forced format; else the one the file name's extension (any letter case)
// names; else the content's: XML starts with "<" after an optional byte-order
// mark and white space, and DOT never does.
// Whether content starts like XML: "<" after an optional byte-order mark and white space.
bool looks_like_xml(const std::string& content);

graph_format choose_format(input_format forced, const std::string& file_name, const std::string& content);

}  // namespace ostrel_graph

#endif  // OSTREL_TOOLS_OSTREL_GRAPH_INPUT_FORMAT_HPP
