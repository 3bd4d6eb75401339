// The process-wide traits cache: at most traits_cache_limit shared traits
// implementations keyed by their locale facets, least recently used first,
// evicting only implementations nobody else still uses. Guarded by the engine
// mutex. Defined in traits/traits_cache.cpp.
// Tested by tests/regex/traits/traits_cache_test.cpp.
#ifndef OSTREL_LIBS_REGEX_SRC_TRAITS_TRAITS_CACHE_HPP
#define OSTREL_LIBS_REGEX_SRC_TRAITS_TRAITS_CACHE_HPP

#include <cstddef>
#include <list>
#include <locale>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <utility>

#include "ostrel/regex/detail/traits/cpp_regex_traits_implementation.hpp"

namespace ostrel {
namespace re_detail {

using char_traits_implementation = cpp_regex_traits_implementation<char>;

class traits_cache {
 public:
  // The implementation for the facets (built when missing); callers hold the
  // engine mutex.
  std::shared_ptr<const char_traits_implementation> get(const traits_facets<char>& facets,
                                                        std::size_t limit);
  std::size_t size() const { return entries_.size(); }

 private:
  // Facet addresses only: the locale itself is not compared.
  using key = std::tuple<const void*, const void*, const void*>;
  using entry_list = std::list<std::pair<key, std::shared_ptr<const char_traits_implementation>>>;
  void evict_unused(std::size_t limit);

  entry_list entries_;                             // least recently used first
  std::map<key, entry_list::iterator> positions_;  // key -> place in entries_
};

// The engine mutex: created on first use, destroyed at exit.
std::mutex& engine_mutex();

// The process-wide cache (guard with engine_mutex()).
traits_cache& global_traits_cache();

// The shared implementation for the locale, taken from the cache under the
// engine mutex with the standard limit.
std::shared_ptr<const char_traits_implementation> acquire_traits(const std::locale& locale);

}  // namespace re_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_REGEX_SRC_TRAITS_TRAITS_CACHE_HPP
