// Test-only helpers for the matcher's tables: compile a pattern, search a
// subject and write the outcome as one short line of offsets
// (support/match_record.hpp), so that a table row holds its whole expectation.
#ifndef OSTREL_TESTS_REGEX_MATCH_SEARCH_SUPPORT_HPP
#define OSTREL_TESTS_REGEX_MATCH_SEARCH_SUPPORT_HPP

#include <cstddef>
#include <string>

#include "ostrel/regex.hpp"
#include "support/match_record.hpp"

namespace ostrel_test {

// Compiles and searches the whole subject (base = its start); a regex_error
// is written as "error N", from compiling or searching alike.
inline std::string search(const std::string& pattern, ostrel::syntax_option options, ostrel::match_flag flags,
                          const std::string& subject) {
  try {
    const ostrel::regex re(pattern, options);
    ostrel::match_results m;
    const char* first = subject.data();
    const bool found = ostrel::find_match(first, first + subject.size(), m, re, flags, first);
    return describe_results(found, m, subject);
  } catch (const ostrel::regex_error& e) {
    return "error " + std::to_string(e.code());
  }
}

}  // namespace ostrel_test

#endif  // OSTREL_TESTS_REGEX_MATCH_SEARCH_SUPPORT_HPP
