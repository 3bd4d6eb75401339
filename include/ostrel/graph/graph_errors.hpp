// The errors of the two graph readers. Callers catch them all through
// graph_exception. Those the GraphML reader throws carry the position of the
// element at fault (element_position). Tested by tests/exception/exception_test.cpp
// and, for the positions, tests/graphml/read_graphml_test.cpp.
#ifndef OSTREL_GRAPH_GRAPH_ERRORS_HPP
#define OSTREL_GRAPH_GRAPH_ERRORS_HPP

#include <cstdint>
#include <exception>
#include <new>
#include <string>
#include <typeinfo>
#include <utility>

#include "ostrel/config.hpp"
#include "ostrel/exception/element_position.hpp"
#include "ostrel/exception/wrapexcept.hpp"

namespace ostrel {

class OSTREL_SYMBOL_VISIBLE graph_exception : public std::exception {
 public:
  ~graph_exception() noexcept override = default;
};

// The caller's graph refused an edge (GraphML reader); the position is the edge element's.
class OSTREL_SYMBOL_VISIBLE bad_parallel_edge : public graph_exception, public element_position {
 public:
  bad_parallel_edge(std::string source_name, std::string target_name)
      : source_name_(std::move(source_name)), target_name_(std::move(target_name)) {}
  bad_parallel_edge(std::string source_name, std::string target_name, std::uint64_t offset,
                    std::uint64_t line)
      : element_position(offset, line),
        source_name_(std::move(source_name)),
        target_name_(std::move(target_name)) {}
  ~bad_parallel_edge() noexcept override = default;

  const std::string& source_name() const noexcept { return source_name_; }
  const std::string& target_name() const noexcept { return target_name_; }

  // Built on the first call and kept; a later call returns the same text.
  const char* what() const noexcept override {
    if (text_cache_.empty()) {
      try {
        text_cache_ = "Failed to add parallel edge: (" + source_name_ + "," + target_name_ + ")\n";
      } catch (const std::bad_alloc&) {
        return "Failed to add parallel edge";
      }
    }
    return text_cache_.c_str();
  }

 private:
  std::string source_name_;
  std::string target_name_;
  mutable std::string text_cache_;  // empty until the first what()
};

// A lexical or syntax error of a DOT text, with where it is. The position is
// that of the offending byte (lexical errors) or of the first byte of the
// offending token (syntax errors): a byte offset into the text as the caller
// passed it, and the 1-based line and column of that byte, counted in bytes,
// a line ending at each line feed. An error at the end of the input points
// just past the last byte: offset() is the length of the text. An error made
// without a position (the message-only constructor) reports line() and
// column() 0, which no real position has, and offset() 0.
class OSTREL_SYMBOL_VISIBLE bad_graphviz_syntax : public graph_exception {
 public:
  explicit bad_graphviz_syntax(std::string message) : message_(std::move(message)) {}
  bad_graphviz_syntax(std::string message, std::uint64_t offset, std::uint64_t line, std::uint64_t column)
      : message_(std::move(message)), offset_(offset), line_(line), column_(column) {}
  ~bad_graphviz_syntax() noexcept override = default;

  const std::string& message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

  std::uint64_t offset() const noexcept { return offset_; }
  std::uint64_t line() const noexcept { return line_; }
  std::uint64_t column() const noexcept { return column_; }
  bool has_position() const noexcept { return line_ != 0; }

 private:
  std::string message_;
  std::uint64_t offset_ = 0;  // bytes before the offending one
  std::uint64_t line_ = 0;    // 1-based; 0 when no position was recorded
  std::uint64_t column_ = 0;  // 1-based, in bytes; 0 when no position was recorded
};

// An edge's directedness differs from the caller's graph. The DOT reader
// raises these without a position; the GraphML reader with the edge element's.
class OSTREL_SYMBOL_VISIBLE directed_graph_error : public graph_exception, public element_position {
 public:
  directed_graph_error() noexcept = default;
  directed_graph_error(std::uint64_t offset, std::uint64_t line) noexcept : element_position(offset, line) {}
  ~directed_graph_error() noexcept override = default;
  const char* what() const noexcept override {
    return "read_graphviz: Tried to read a directed graph into an undirected graph.";
  }
};

class OSTREL_SYMBOL_VISIBLE undirected_graph_error : public graph_exception, public element_position {
 public:
  undirected_graph_error() noexcept = default;
  undirected_graph_error(std::uint64_t offset, std::uint64_t line) noexcept
      : element_position(offset, line) {}
  ~undirected_graph_error() noexcept override = default;
  const char* what() const noexcept override {
    return "read_graphviz: Tried to read an undirected graph into a directed graph.";
  }
};

// A GraphML document that does not describe a graph the reader can build;
// the position is that of the element at fault.
class OSTREL_SYMBOL_VISIBLE parse_error : public graph_exception, public element_position {
 public:
  explicit parse_error(const std::string& message)
      : full_text_("parse error: " + message), message_(message) {}
  parse_error(const std::string& message, std::uint64_t offset, std::uint64_t line)
      : element_position(offset, line), full_text_("parse error: " + message), message_(message) {}
  ~parse_error() noexcept override = default;

  const std::string& message() const noexcept { return message_; }
  const char* what() const noexcept override { return full_text_.c_str(); }

 private:
  std::string full_text_;
  std::string message_;
};

// A value that could not be converted to text.
class OSTREL_SYMBOL_VISIBLE bad_lexical_cast : public std::bad_cast {
 public:
  bad_lexical_cast(const std::type_info& source_type, const std::type_info& target_type) noexcept
      : source_type_(&source_type), target_type_(&target_type) {}
  ~bad_lexical_cast() noexcept override = default;

  const std::type_info& source_type() const noexcept { return *source_type_; }
  const std::type_info& target_type() const noexcept { return *target_type_; }
  const char* what() const noexcept override {
    return "bad lexical cast: source type value could not be interpreted as target";
  }

 private:
  const std::type_info* source_type_;
  const std::type_info* target_type_;
};

}  // namespace ostrel

#endif  // OSTREL_GRAPH_GRAPH_ERRORS_HPP
