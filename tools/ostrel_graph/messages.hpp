// The lines ostrel-graph prints about an input: "FILE:LINE:COLUMN: text",
// with the bytes a terminal would act on shown escaped. Tested by
// tests/tool/tool_parts_test.cpp.
#ifndef OSTREL_TOOLS_OSTREL_GRAPH_MESSAGES_HPP
#define OSTREL_TOOLS_OSTREL_GRAPH_MESSAGES_HPP

#include <cstddef>
#include <cstdint>
#include <string>

namespace ostrel_graph {

// text on one line: a final line break dropped, others shown as spaces, and
// every other control byte as \xHH.
std::string printable(const std::string& text);

// "NAME:LINE:COLUMN: message", leaving out a column or line of 0 (unknown).
std::string located(const std::string& name, std::uint64_t line, std::uint64_t column,
                    const std::string& message);
std::string located(const std::string& name, const std::string& message);

// The 1-based line and column (in bytes) of a byte offset into text.
struct text_position {
  std::uint64_t line = 0;
  std::uint64_t column = 0;
};
text_position position_of(const std::string& text, std::size_t offset);

}  // namespace ostrel_graph

#endif  // OSTREL_TOOLS_OSTREL_GRAPH_MESSAGES_HPP
