// class_mask: a set of character-classification bits. The standard bits are the
// platform's ctype categories; the engine adds five of its own above them.
// Tested by tests/regex/traits/traits_test.cpp.
#ifndef OSTREL_REGEX_DETAIL_TRAITS_CLASS_MASK_HPP
#define OSTREL_REGEX_DETAIL_TRAITS_CLASS_MASK_HPP

#include <cstdint>
#include <locale>

namespace ostrel {
namespace re_detail {

using class_mask = std::uint32_t;

namespace class_masks {

constexpr class_mask upper = static_cast<class_mask>(std::ctype_base::upper);
constexpr class_mask lower = static_cast<class_mask>(std::ctype_base::lower);
constexpr class_mask alpha = static_cast<class_mask>(std::ctype_base::alpha);
constexpr class_mask digit = static_cast<class_mask>(std::ctype_base::digit);
constexpr class_mask xdigit = static_cast<class_mask>(std::ctype_base::xdigit);
constexpr class_mask space = static_cast<class_mask>(std::ctype_base::space);
constexpr class_mask print = static_cast<class_mask>(std::ctype_base::print);
constexpr class_mask cntrl = static_cast<class_mask>(std::ctype_base::cntrl);
constexpr class_mask punct = static_cast<class_mask>(std::ctype_base::punct);

// The part of a mask that the ctype facet answers (the locale's own blank bit is never used).
constexpr class_mask standard = upper | lower | alpha | digit | xdigit | space | print | cntrl | punct;

constexpr class_mask blank = 0x1000000;       // space characters that do not end a line
constexpr class_mask underscore = 0x2000000;  // the character _ (part of the word class)
constexpr class_mask unicode = 0x4000000;     // characters above 255: never a narrow character
constexpr class_mask horizontal = 0x8000000;  // horizontal space
constexpr class_mask vertical = 0x10000000;   // line separators: 10, 11, 12, 13

static_assert((standard & (blank | underscore | unicode | horizontal | vertical)) == 0,
              "the engine's own class bits must lie above the platform's ctype bits");

}  // namespace class_masks
}  // namespace re_detail
}  // namespace ostrel

#endif  // OSTREL_REGEX_DETAIL_TRAITS_CLASS_MASK_HPP
