// string_path: a path through a property tree, fragments joined by a
// separator, consumed one fragment at a time.
// Tested by tests/property_tree/ptree_test.cpp.
#ifndef OSTREL_PROPERTY_TREE_STRING_PATH_HPP
#define OSTREL_PROPERTY_TREE_STRING_PATH_HPP

#include <cstddef>
#include <string>

#include "ostrel/property_tree/id_translator.hpp"

namespace ostrel {
namespace property_tree {

template <class String, class Translator>
class string_path {
 public:
  using key_type = typename Translator::external_type;
  using char_type = typename String::value_type;

  string_path() = default;
  string_path(const String& text, char_type separator = char_type('/'))
      : text_(text), separator_(separator) {}
  string_path(const char_type* text, char_type separator = char_type('/'))
      : text_(text), separator_(separator) {}

  // The text up to the next separator (possibly empty); the cursor moves past
  // that separator, or to the end when there is none, so that a trailing
  // separator never yields an empty last fragment.
  key_type next_fragment() {
    const std::size_t at = text_.find(separator_, cursor_);
    const std::size_t end = at == String::npos ? text_.size() : at;
    String fragment = text_.substr(cursor_, end - cursor_);
    cursor_ = at == String::npos ? text_.size() : at + 1;
    return *Translator().get_value(fragment);
  }

  bool is_exhausted() const noexcept { return cursor_ == text_.size(); }
  const String& text() const noexcept { return text_; }  // the whole path, for messages
  char_type separator() const noexcept { return separator_; }

 private:
  String text_;                           // fragments joined by the separator
  char_type separator_ = char_type('/');  // "/" in every path this library builds
  std::size_t cursor_ = 0;                // where the next fragment starts
};

}  // namespace property_tree
}  // namespace ostrel

#endif  // OSTREL_PROPERTY_TREE_STRING_PATH_HPP
