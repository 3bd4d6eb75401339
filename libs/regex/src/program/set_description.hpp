// set_description: a bracket set as the parser hands it to the program builder
// (push_byte_set / push_class_set).
// Tested through the programs it produces, by tests/regex/program/set_test.cpp.
#ifndef OSTREL_LIBS_REGEX_SRC_PROGRAM_SET_DESCRIPTION_HPP
#define OSTREL_LIBS_REGEX_SRC_PROGRAM_SET_DESCRIPTION_HPP

#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "ostrel/regex/detail/traits/class_mask.hpp"

namespace ostrel {
namespace re_detail {

// One element of a set: a character, or a two-character collating element.
struct set_element {
  char first;       // the character
  char second = 0;  // second character of a collating element, else 0

  bool is_digraph() const { return second != 0; }
  friend bool operator<(const set_element& a, const set_element& b) {
    return std::make_tuple(static_cast<unsigned char>(a.first), static_cast<unsigned char>(a.second)) <
           std::make_tuple(static_cast<unsigned char>(b.first), static_cast<unsigned char>(b.second));
  }
  friend bool operator==(const set_element& a, const set_element& b) {
    return a.first == b.first && a.second == b.second;
  }
};

struct set_description {
  std::set<set_element> members;                             // single members, ordered
  std::vector<std::pair<set_element, set_element>> ranges;   // (start, end), in pattern order
  class_mask mask = 0;                                       // classes named in the set
  class_mask negated_mask = 0;                               // negated classes ([:^x:], \W, ...)
  std::set<set_element> equivalences;                        // [=x=] elements, ordered
  bool negate = false;                                       // [^...]
  bool has_digraph = false;                                  // some element has two characters
};

}  // namespace re_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_REGEX_SRC_PROGRAM_SET_DESCRIPTION_HPP
