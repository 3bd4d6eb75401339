// Compiling the DOT token patterns and the byte tables made from the same
// locale, and the process's sets of them, one per recent global locale.
// Compiling the seven patterns took about 75 microseconds a read, most of the
// cost of reading a small file; a read under a locale seen before pays a
// look-up instead.
#include "dot_token_patterns.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <locale>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "dot_token_texts.hpp"

namespace ostrel {
namespace read_graphviz_detail {

namespace {

// Each token pattern is searched with this after it: one search reads the
// token, as group 1, and the white space after it, which the next skip then
// steps over without a search of its own (see dot_tokenizer::skip_space_and_comments). The
// space always matches, if only empty, so the token is the one the pattern
// alone finds.
const char* const trailing_space_text = R"re(\s*)re";

regex token_pattern(const char* text) {
  return regex(std::string(text) + trailing_space_text, syntax_options::perl);
}

// Lowering a range lowers each byte on its own, so one call over every byte
// value gives what lowering any name would give, byte by byte.
std::array<char, 256> every_byte_lowered(const std::ctype<char>& folding) {
  std::array<char, 256> lowered;
  for (std::size_t b = 0; b < lowered.size(); ++b) lowered[b] = static_cast<char>(b);
  folding.tolower(lowered.data(), lowered.data() + lowered.size());
  return lowered;
}

// A search is only made where the pattern's first byte can match: for each
// byte, a superset of what its first item accepts, classified as the
// patterns' classes are (the global locale's ctype facet).
std::array<std::uint8_t, 256> first_byte_table(const std::ctype<char>& classes) {
  std::array<std::uint8_t, 256> table;
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    std::uint8_t starts = 0;
    if (classes.is(std::ctype_base::space, c) || c == '/' || c == '#' || c == '\\') starts |= may_start_skip;
    if (classes.is(std::ctype_base::alpha, c) || c == '_' || b >= 0x80) starts |= may_start_name;
    if (std::strchr("][{};=,:+()@-", c) != nullptr && c != 0) starts |= may_start_punctuation;
    if (classes.is(std::ctype_base::digit, c) || c == '-' || c == '.') starts |= may_start_number;
    table[static_cast<std::size_t>(b)] = starts;
  }
  return table;
}

// Enough for a program that switches between a few locales; an older set goes
// when a newer locale needs room, and lives on while a tokenizer still holds it.
constexpr std::size_t kept_pattern_sets = 4;

struct facet_key {
  const void* ctype;
  const void* messages;
  const void* collate;

  bool operator==(const facet_key& other) const {
    return ctype == other.ctype && messages == other.messages && collate == other.collate;
  }
};

facet_key key_of(const std::locale& locale) {
  const void* messages =
      std::has_facet<std::messages<char>>(locale) ? &std::use_facet<std::messages<char>>(locale) : nullptr;
  return {&std::use_facet<std::ctype<char>>(locale), messages, &std::use_facet<std::collate<char>>(locale)};
}

using keyed_set = std::pair<facet_key, std::shared_ptr<const token_patterns>>;

class pattern_set_cache {
 public:
  // The set for the locale, compiled when missing; the latest used is last.
  std::shared_ptr<const token_patterns> get(const std::locale& locale) {
    {
      // The global locale seldom changes: the same locale (or one of the same
      // name, whose facets behave alike) as the latest read's takes its set
      // without looking up a facet (3 % of reading "digraph {}").
      std::lock_guard<std::mutex> lock(mutex_);
      if (!sets_.empty() && sets_.back().second->locale == locale) return sets_.back().second;
    }
    const facet_key key = key_of(locale);
    std::lock_guard<std::mutex> lock(mutex_);
    if (!sets_.empty() && sets_.back().first == key) return sets_.back().second;
    const auto found =
        std::find_if(sets_.begin(), sets_.end(), [&key](const keyed_set& set) { return set.first == key; });
    if (found != sets_.end()) {
      std::rotate(found, found + 1, sets_.end());
      return sets_.back().second;
    }
    auto compiled = std::make_shared<const token_patterns>(locale);
    if (sets_.size() == kept_pattern_sets) sets_.erase(sets_.begin());
    sets_.emplace_back(key, compiled);
    return compiled;
  }

 private:
  std::mutex mutex_;
  std::vector<keyed_set> sets_;  // least recently used first
};

}  // namespace

token_patterns::token_patterns(const std::locale& global)
    : locale(global),
      folding(&std::use_facet<std::ctype<char>>(locale)),
      lowered(every_byte_lowered(*folding)),
      first_bytes(first_byte_table(*folding)),
      skip(skip_item_text, syntax_options::perl),
      name(token_pattern(name_text)),
      punctuation(token_pattern(punctuation_text)),
      number(token_pattern(number_text)),
      quoted(token_pattern(quoted_text)),
      tag(tag_text, syntax_options::perl),
      cdata(cdata_text, syntax_options::perl) {}

std::shared_ptr<const token_patterns> token_patterns_for_global_locale() {
  static pattern_set_cache cache;
  return cache.get(std::locale());
}

}  // namespace read_graphviz_detail
}  // namespace ostrel
