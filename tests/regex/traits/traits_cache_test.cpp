// The traits cache: one shared implementation per facet set, least recently
// used entries evicted first, and never one that a pattern still uses.
#include <gtest/gtest.h>

#include <locale>
#include <memory>
#include <vector>

#include "limits.hpp"
#include "traits/traits_cache.hpp"

namespace {

namespace rd = ostrel::re_detail;
using shared_traits = std::shared_ptr<const rd::char_traits_implementation>;

// Locales that differ in their ctype facet, so each is its own cache key.
std::vector<std::locale> distinct_locales(int count) {
  std::vector<std::locale> locales;
  for (int i = 0; i < count; ++i) locales.emplace_back(std::locale::classic(), new std::ctype<char>);
  return locales;
}

shared_traits get(rd::traits_cache& cache, const std::locale& locale) {
  return cache.get(rd::traits_facets<char>::of(locale), rd::traits_cache_limit);
}

TEST(traits_cache, same_facets_share_one_implementation) {
  const std::locale locale = std::locale::classic();
  EXPECT_EQ(rd::acquire_traits(locale), rd::acquire_traits(locale));
  const auto others = distinct_locales(1);
  EXPECT_NE(rd::acquire_traits(locale), rd::acquire_traits(others[0]));
}

TEST(traits_cache, sixth_facet_set_evicts_the_least_recently_used_unused_entry) {
  rd::traits_cache cache;
  const auto locales = distinct_locales(6);
  std::vector<std::weak_ptr<const rd::char_traits_implementation>> seen;
  for (int i = 0; i < 5; ++i) seen.push_back(get(cache, locales[i]));
  EXPECT_EQ(cache.size(), 5u);
  const shared_traits refreshed = get(cache, locales[0]);  // now the most recently used
  EXPECT_EQ(refreshed, seen[0].lock());
  get(cache, locales[5]);
  EXPECT_EQ(cache.size(), 5u);
  EXPECT_TRUE(seen[1].expired()) << "the least recently used entry nobody holds goes";
  for (int i : {0, 2, 3, 4}) EXPECT_FALSE(seen[i].expired()) << i;
}

TEST(traits_cache, entries_in_use_are_kept_beyond_the_limit) {
  rd::traits_cache cache;
  const auto locales = distinct_locales(7);
  std::vector<shared_traits> held;
  for (const std::locale& locale : locales) held.push_back(get(cache, locale));
  EXPECT_EQ(cache.size(), 7u);
  held.erase(held.begin() + 2);  // only entry 2 is now referenced by the cache alone
  get(cache, std::locale::classic());
  EXPECT_EQ(cache.size(), 7u) << "entry 2 went, the new one came";
  for (const shared_traits& h : held) EXPECT_EQ(get(cache, locales[0]) == h, h == held[0]);
}

}  // namespace
