// TEST-ONLY: the record a search leaves (ostrel::match_results), written as
// one line of offsets, so that a table row or a comparison between runs
// holds the whole outcome: describe_results for what a pattern matched,
// describe_record for every field a caller can read.
#ifndef OSTREL_TESTS_SUPPORT_MATCH_RECORD_HPP
#define OSTREL_TESTS_SUPPORT_MATCH_RECORD_HPP

#include <cstddef>
#include <string>

#include "ostrel/regex.hpp"

namespace ostrel_test {

// "(b,e)" for a matched span, "(?)" for an unmatched one, as offsets into subject.
inline std::string describe_span(const ostrel::submatch& m, const std::string& subject) {
  if (!m.matched) return "(?)";
  return "(" + std::to_string(m.begin - subject.data()) + "," + std::to_string(m.end - subject.data()) + ")";
}

// The whole match and every group up to the last one that matched, e.g.
// "(0,3)(1,2)"; "partial(b,e)" for a partial match; "none" for no match.
inline std::string describe_results(bool found, const ostrel::match_results& m, const std::string& subject) {
  if (!found) return "none";
  const ostrel::submatch& whole = m.entry(0);
  if (!whole.matched)
    return "partial(" + std::to_string(whole.begin - subject.data()) + "," +
           std::to_string(whole.end - subject.data()) + ")";
  std::size_t last = 0;
  for (std::size_t i = 1; i < m.size(); ++i)
    if (m.entry(static_cast<int>(i)).matched) last = i;
  std::string text;
  for (std::size_t i = 0; i <= last; ++i) text += describe_span(m.entry(static_cast<int>(i)), subject);
  return text;
}

// Every field of a record a caller can read after a search, as one line:
// unset flag, size, base, last closed group, then every entry from the
// suffix to the null entry (the index past the last group), as offsets
// counted from origin.
inline std::string describe_record(const ostrel::match_results& results, const char* origin) {
  auto offset = [&](const char* p) {
    return p == nullptr ? std::string("null") : std::to_string(p - origin);
  };
  std::string line = "unset=" + std::to_string(results.unset()) + " size=" + std::to_string(results.size()) +
                     " base=" + offset(results.base()) +
                     " last_closed=" + std::to_string(results.last_closed_group());
  if (results.unset() && results.size() == 0) return line;
  for (int i = -2; i <= static_cast<int>(results.size()); ++i) {
    const ostrel::submatch& s = results.entry(i);
    line += " [" + offset(s.begin) + "," + offset(s.end) + (s.matched ? "]" : ")");
  }
  return line;
}

}  // namespace ostrel_test

#endif  // OSTREL_TESTS_SUPPORT_MATCH_RECORD_HPP
