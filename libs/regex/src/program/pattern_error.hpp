// Raising the engine's errors: regex_error with the code's text (from the
// pattern's traits), and the parser's message format that shows the pattern
// fragment around the error with a ">>>HERE>>>" marker.
// Defined in libs/graph/src/regex_pattern_error.cpp.
// Tested by tests/regex/program/pattern_error_test.cpp.
#ifndef OSTREL_LIBS_REGEX_SRC_PROGRAM_PATTERN_ERROR_HPP
#define OSTREL_LIBS_REGEX_SRC_PROGRAM_PATTERN_ERROR_HPP

#include <cstdint>
#include <string>

#include "ostrel/regex/regex_traits.hpp"

namespace ostrel {
namespace re_detail {

// Error codes the engine raises by name (the others are numbered where raised).
namespace error_codes {
constexpr std::int32_t ok = 0;
constexpr std::int32_t bad_pattern = 2;           // builder errors
constexpr std::int32_t bad_range = 4;             // sets the builder refused
constexpr std::int32_t complexity = 18;           // matcher complexity and nesting bounds
constexpr std::int32_t stack_exhausted = 19;      // matcher ran out of backtracking blocks
constexpr std::int32_t empty_pattern = 17;        // message shown without a fragment
}  // namespace error_codes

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
