// Raising the engine's errors: regex_error with the code's text (from the
// pattern's traits), and the parser's message format that shows the pattern
// fragment around the error with a ">>>HERE>>>" marker.
// Defined in pattern_error.cpp beside it.
// Tested by tests/regex/program/pattern_error_test.cpp.
#ifndef OSTREL_LIBS_REGEX_SRC_PROGRAM_PATTERN_ERROR_HPP
#define OSTREL_LIBS_REGEX_SRC_PROGRAM_PATTERN_ERROR_HPP

#include <cstdint>
#include <string>

#include "error_codes.hpp"
#include "ostrel/regex/regex_traits.hpp"

namespace ostrel {
namespace re_detail {

// Throws regex_error(error_text(code), code, 0), wrapped, with no site.
[[noreturn]] void raise_pattern_error(const pattern_traits& traits, std::int32_t code);

// message followed, unless code is empty_pattern, by the position text: the
// fragment of [first, last) from at most 10 characters before position to at
// most 10 after it, with ">>>HERE>>>" at the position.
std::string pattern_error_message(const std::string& message, const char* first, const char* last,
                                  std::int64_t position, std::int32_t code);

// Throws regex_error(message, code, position), wrapped, with no site.
[[noreturn]] void throw_pattern_error(const std::string& message, std::int32_t code, std::int64_t position);

}  // namespace re_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_REGEX_SRC_PROGRAM_PATTERN_ERROR_HPP
