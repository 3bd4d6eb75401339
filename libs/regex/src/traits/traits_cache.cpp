// The process-wide traits cache and the engine mutex that guards it.
// Tested by tests/regex/traits/traits_cache_test.cpp.
#include "traits/traits_cache.hpp"

#include "limits.hpp"

namespace ostrel {
namespace re_detail {

// Lets locales with the same three facets share one traits implementation. acquire_traits reads
// the facets, takes the engine mutex and asks the global cache, which returns a known entry or
// builds one and then drops old unused ones. The list holds the order of use and the map points
// into it, so both must change together.
std::shared_ptr<const char_traits_implementation> traits_cache::get(const traits_facets<char>& facets,
                                                                    std::size_t limit) {
  const key facet_key{facets.ctype, facets.messages, facets.collate};
  const auto found = positions_.find(facet_key);
  if (found != positions_.end()) {
    // splice moves the node without invalidating its iterator, so positions_ needs no update.
    entries_.splice(entries_.end(), entries_, found->second);
    return found->second->second;
  }
  // Built before anything changes, so a failure leaves the cache as it was.
  auto built = std::make_shared<const char_traits_implementation>(facets);
  entries_.emplace_back(facet_key, built);
  try {
    positions_.emplace(facet_key, std::prev(entries_.end()));
  } catch (...) {
    entries_.pop_back();
    throw;
  }
  // The local built brings the new entry's use count to 2, so even limit 0 keeps it.
  evict_unused(limit);
  return built;
}

void traits_cache::evict_unused(std::size_t limit) {
  for (auto entry = entries_.begin(); positions_.size() > limit && entry != entries_.end();) {
    // A count of 1 means only the cache holds it; when callers hold every entry, the cache stays
    // over the limit.
    if (entry->second.use_count() == 1) {
      positions_.erase(entry->first);
      entry = entries_.erase(entry);
    } else {
      ++entry;
    }
  }
}

std::mutex& engine_mutex() {
  static std::mutex mutex;
  return mutex;
}

traits_cache& global_traits_cache() {
  static traits_cache cache;
  return cache;
}

std::shared_ptr<const char_traits_implementation> acquire_traits(const std::locale& locale) {
  const traits_facets<char> facets = traits_facets<char>::of(locale);
  std::lock_guard<std::mutex> lock(engine_mutex());
  return global_traits_cache().get(facets, traits_cache_limit);
}

}  // namespace re_detail
}  // namespace ostrel
