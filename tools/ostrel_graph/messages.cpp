// Message lines.
#include "messages.hpp"

#include <cstdio>

namespace ostrel_graph {

// Builds the text of message lines. Both located() overloads end in the longer one, which passes
// the name and the message through printable(), so a line break in either cannot split the line.
// position_of() supplies line and column numbers for callers that have a byte offset.
std::string printable(const std::string& text) {
  std::size_t end = text.size();
  while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
  std::string out;
  out.reserve(end);
  for (std::size_t i = 0; i < end; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n' || c == '\r') {
      out += ' ';
    } else if (c < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string located(const std::string& name, std::uint64_t line, std::uint64_t column,
                    const std::string& message) {
  std::string text = printable(name) + ":";
  if (line != 0) text += std::to_string(line) + ":";
  if (line != 0 && column != 0) text += std::to_string(column) + ":";
  return text + " " + printable(message);
}

std::string located(const std::string& name, const std::string& message) {
  return located(name, 0, 0, message);
}

text_position position_of(const std::string& text, std::size_t offset) {
  text_position at{1, 1};
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++at.line;
      at.column = 1;
    } else {
      ++at.column;
    }
  }
  return at;
}

}  // namespace ostrel_graph
