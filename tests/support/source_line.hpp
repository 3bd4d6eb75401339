// TEST-ONLY: finds the line of our own source on which a text stands, so that
// a test checks a recorded throw-site line against the source itself rather
// than against a copied number.
#ifndef OSTREL_TESTS_SUPPORT_SOURCE_LINE_HPP
#define OSTREL_TESTS_SUPPORT_SOURCE_LINE_HPP

#include <cstdint>
#include <fstream>
#include <string>

namespace ostrel_test {

// The 1-based line of `relative_path` (below the source tree) holding the
// first occurrence of `needle` after line `after`; -1 when there is none.
inline std::int32_t source_line_of(const std::string& relative_path, const std::string& needle,
                                   std::int32_t after = 0) {
  std::ifstream file(std::string(OSTREL_SOURCE_DIR) + "/" + relative_path);
  std::string line;
  for (std::int32_t number = 1; std::getline(file, line); ++number)
    if (number > after && line.find(needle) != std::string::npos) return number;
  return -1;
}

}  // namespace ostrel_test

#endif  // OSTREL_TESTS_SUPPORT_SOURCE_LINE_HPP
