// class_set_test: does a class_set state match at a position, and how far.
// Used by the matcher for class_set and repeat_class_set, and by the builder's
// first-map computation. Defined in program/class_set.cpp.
#ifndef OSTREL_LIBS_REGEX_SRC_PROGRAM_CLASS_SET_TEST_HPP
#define OSTREL_LIBS_REGEX_SRC_PROGRAM_CLASS_SET_TEST_HPP

#include "ostrel/regex/basic_regex_implementation.hpp"

namespace ostrel {
namespace re_detail {

// The position after the element matched at p, or p when the set does not
// match there (also at the end of the text).
const char* class_set_test(const regex_pattern& pattern, const class_set_state* s, const char* p,
                           const char* end, bool icase);

}  // namespace re_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_REGEX_SRC_PROGRAM_CLASS_SET_TEST_HPP
