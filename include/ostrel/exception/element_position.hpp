// element_position: where the XML element an error is about starts, carried by
// the errors the GraphML reader throws (parse_error, ptree_bad_path,
// directed_graph_error, undirected_graph_error, bad_parallel_edge) beside
// their fixed texts. Tested by tests/graphml/read_graphml_test.cpp and
// tests/exception/exception_test.cpp (through a clone and its rethrow).
#ifndef OSTREL_EXCEPTION_ELEMENT_POSITION_HPP
#define OSTREL_EXCEPTION_ELEMENT_POSITION_HPP

#include <cstdint>

#include "ostrel/config.hpp"

namespace ostrel {

// The byte offset of the element's "<" in the text as the reader was given it,
// and the 1-based line of that "<", a line ending at each line feed. An error
// raised without a position (by the DOT reader, or by a lookup in a property
// tree) reports line() 0, which no real position has, and offset() 0. Only a
// base of the error types: a handler that caught std::exception or
// graph_exception reaches it with dynamic_cast.
class OSTREL_SYMBOL_VISIBLE element_position {
 public:
  bool has_position() const noexcept { return line_ != 0; }
  std::uint64_t offset() const noexcept { return offset_; }
  std::uint64_t line() const noexcept { return line_; }

 protected:
  element_position() noexcept = default;
  element_position(std::uint64_t offset, std::uint64_t line) noexcept : offset_(offset), line_(line) {}
  ~element_position() = default;  // never destroyed through this base

 private:
  std::uint64_t offset_ = 0;  // bytes before the element's "<"
  std::uint64_t line_ = 0;    // 1-based; 0 when no position was recorded
};

}  // namespace ostrel

#endif  // OSTREL_EXCEPTION_ELEMENT_POSITION_HPP
