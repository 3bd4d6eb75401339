// The property tree's errors and the file parsers' common error.
// Tested by tests/exception/exception_test.cpp.
#ifndef OSTREL_PROPERTY_TREE_PTREE_ERROR_HPP
#define OSTREL_PROPERTY_TREE_PTREE_ERROR_HPP

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include "ostrel/any.hpp"
#include "ostrel/config.hpp"
#include "ostrel/exception/element_position.hpp"
#include "ostrel/exception/wrapexcept.hpp"

namespace ostrel {
namespace property_tree {

class OSTREL_SYMBOL_VISIBLE ptree_error : public std::runtime_error {
 public:
  explicit ptree_error(const std::string& what) : std::runtime_error(what) {}
  ~ptree_error() noexcept override = default;
};

// A path that names no node; holds a copy of the path. Raised by the GraphML
// reader for an element without an attribute it needs, with the position of
// that element; a lookup in a tree has none.
class OSTREL_SYMBOL_VISIBLE ptree_bad_path : public ptree_error, public element_position {
 public:
  template <class Path>
  ptree_bad_path(const std::string& what, const Path& path) : ptree_error(what), path_(path) {}
  template <class Path>
  ptree_bad_path(const std::string& what, const Path& path, std::uint64_t offset, std::uint64_t line)
      : ptree_error(what), element_position(offset, line), path_(path) {}
  ~ptree_bad_path() noexcept override = default;

  const any& path() const noexcept { return path_; }
  template <class Path>
  Path path() const {
    return any_cast<Path>(path_);
  }

 private:
  any path_;
};

// A value that could not be converted; holds a copy of the value.
class OSTREL_SYMBOL_VISIBLE ptree_bad_data : public ptree_error {
 public:
  template <class Data>
  ptree_bad_data(const std::string& what, const Data& data) : ptree_error(what), data_(data) {}
  ~ptree_bad_data() noexcept override = default;

  const any& data() const noexcept { return data_; }
  template <class Data>
  Data data() const {
    return any_cast<Data>(data_);
  }

 private:
  any data_;
};

// An error of a file parser: "file(line): message", "<unspecified file>" for an
// empty file name and no "(line)" for line 0.
class OSTREL_SYMBOL_VISIBLE file_parser_error : public ptree_error {
 public:
  file_parser_error(const std::string& message, const std::string& file_name, std::uint32_t line)
      : ptree_error(format_what(message, file_name, line)),
        message_(message),
        file_name_(file_name),
        line_(line) {}
  ~file_parser_error() noexcept override = default;

  const std::string& message() const noexcept { return message_; }
  const std::string& file_name() const noexcept { return file_name_; }
  std::uint32_t line() const noexcept { return line_; }  // 1-based; 0 means no line

 private:
  static std::string format_what(const std::string& message, const std::string& file_name,
                                 std::uint32_t line) {
    std::string text = file_name.empty() ? std::string("<unspecified file>") : file_name;
    if (line != 0) text += "(" + std::to_string(line) + ")";
    text += ": ";
    text += message;
    return text;
  }

  std::string message_;
  std::string file_name_;
  std::uint32_t line_;
};

}  // namespace property_tree
}  // namespace ostrel

#endif  // OSTREL_PROPERTY_TREE_PTREE_ERROR_HPP
