// class_set_test: matching one class_set state (members of one or two
// characters, ranges of keys, equivalence classes, classes) at a position.
// Tested by tests/regex/program/class_set_test.cpp.
#include "program/class_set_test.hpp"

#include <cstring>
#include <string>

namespace ostrel {
namespace re_detail {
namespace {

// Reads the next 0-terminated string of the set's data.
std::string next_string(const char*& data) {
  const std::size_t length = std::strlen(data);
  std::string text(data, length);
  data += length + 1;
  return text;
}

// A key holding only the character 0 counts as the empty key.
std::string normalised(std::string key) {
  if (key.size() == 1 && key[0] == '\0') key.clear();
  return key;
}

// The length of the member matched at p, or 0.
std::size_t member_length(const pattern_traits& traits, const std::string& member, const char* p, const char* end,
                          bool icase) {
  if (member.empty()) return traits.translate(*p, icase) == '\0' ? 1 : 0;
  std::size_t k = 0;
  for (const char* q = p; k < member.size() && q != end && traits.translate(*q, icase) == member[k]; ++q) ++k;
  return k == member.size() ? k : 0;
}

// Whether one of the keys lies in one of the ranges, whose ends were stored as written.
bool in_ranges(const std::string* keys, std::size_t key_count, const char*& data, std::uint32_t count) {
  bool matched = false;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::string low = next_string(data);
    const std::string high = next_string(data);
    for (std::size_t k = 0; k < key_count && !matched; ++k) matched = !(keys[k] < low) && !(high < keys[k]);
  }
  return matched;
}

// The range key of the character c.
std::string range_key(const pattern_traits& traits, bool locale_ordered, char c) {
  return normalised(locale_ordered ? traits.sort_key(&c, &c + 1) : std::string(1, c));
}

bool in_equivalences(const std::string& key, const char*& data, std::uint32_t count) {
  bool matched = false;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (next_string(data) == key) matched = true;
  }
  return matched;
}

}  // namespace

const char* class_set_test(const regex_pattern& pattern, const class_set_state* s, const char* p,
                           const char* end, bool icase) {
  if (p == end) return p;
  const pattern_traits& traits = *pattern.traits;
  const char* data = class_set_data(s);
  for (std::uint32_t i = 0; i < s->single_count; ++i) {
    const std::size_t length = member_length(traits, next_string(data), p, end, icase);
    if (length != 0) return s->negate ? p : p + length;
  }
  const char c = traits.translate(*p, icase);
  const bool locale_ordered = (pattern.flags & syntax_options::locale_ordered_ranges) != 0;
  bool matched = false;
  if (s->range_count != 0) {
    // Without regard to case a character is in a range when it or its other case is.
    const std::string keys[] = {range_key(traits, locale_ordered, c),
                                range_key(traits, locale_ordered, traits.upper_case(c))};
    matched = in_ranges(keys, icase ? 2 : 1, data, s->range_count);
  }
  if (!matched && s->equivalence_count != 0) {
    matched = in_equivalences(normalised(traits.primary_sort_key(&c, &c + 1)), data, s->equivalence_count);
  }
  if (!matched) {
    matched = traits.is_class_member(c, s->mask) ||
              (s->negated_mask != 0 && !traits.is_class_member(c, s->negated_mask));
  }
  return matched != s->negate ? p + 1 : p;
}

}  // namespace re_detail
}  // namespace ostrel
