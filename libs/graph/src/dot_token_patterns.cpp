// The process's sets of DOT token patterns, one per recent global locale.
// Compiling the seven patterns took about 70 microseconds a read, most of the
// cost of reading a small file; a read under a locale seen before pays a
// look-up instead.
#include "dot_token_patterns.hpp"

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

namespace ostrel {
namespace read_graphviz_detail {

namespace {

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

std::shared_ptr<const token_patterns> token_patterns_for_global_locale() {
  static pattern_set_cache cache;
  return cache.get(std::locale());
}

}  // namespace read_graphviz_detail
}  // namespace ostrel
