// Home slots of the DOT parser's indexes: keys that anyone can build to share
// a home under a known multiplier spread under the one the process drew.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "dot_name_index.hpp"
#include "dot_slot_hash.hpp"

namespace {

using ostrel::read_graphviz_detail::name_index;
using ostrel::read_graphviz_detail::slot_hash;

constexpr unsigned table_bits = 16;

std::uint64_t inverse_of(std::uint64_t odd) {
  std::uint64_t inverse = odd;  // Newton's iteration doubles the correct low bits each step
  for (int step = 0; step < 6; ++step) inverse *= 2 - odd * inverse;
  return inverse;
}

// Keys whose products with multiplier all lie in one home slot's range.
std::vector<std::uint64_t> keys_sharing_a_home(std::uint64_t multiplier, std::size_t count) {
  const std::uint64_t inverse = inverse_of(multiplier);
  const std::uint64_t home_start = std::uint64_t{5} << (64 - table_bits);
  std::vector<std::uint64_t> keys;
  for (std::uint64_t k = 1; keys.size() < count; ++k) keys.push_back((home_start + k * 0x10001) * inverse);
  return keys;
}

std::size_t distinct_homes(const slot_hash& hash, const std::vector<std::uint64_t>& keys) {
  std::set<std::size_t> homes;
  for (const std::uint64_t key : keys) homes.insert(hash.home(key, table_bits));
  return homes.size();
}

TEST(slot_hash, keys_built_against_a_known_multiplier_spread_under_the_drawn_one) {
  const std::uint64_t golden = 0x9E3779B97F4A7C15ULL;
  const std::vector<std::uint64_t> keys = keys_sharing_a_home(golden, 512);
  ASSERT_EQ(distinct_homes(slot_hash(golden), keys), 1u);
  const slot_hash drawn;
  EXPECT_NE(drawn.multiplier(), golden);
  EXPECT_EQ(drawn.multiplier() % 2, 1u);
  // Over a random odd multiplier, 512 keys leave about 2 pairs sharing a home.
  EXPECT_GT(distinct_homes(drawn, keys), 500u);
}

// Short names' keys are their bytes, so a text can hold names with keys
// built to collide; the index still finds each under its own number.
TEST(slot_hash, an_index_finds_every_key_built_to_collide) {
  const slot_hash drawn;
  const std::vector<std::uint64_t> keys = keys_sharing_a_home(drawn.multiplier(), 2000);
  name_index index;
  const auto no_text = [](std::size_t) { return std::string_view(); };
  for (std::size_t number = 0; number < keys.size(); ++number) index.insert("12345678", keys[number], number);
  for (std::size_t number = 0; number < keys.size(); ++number)
    ASSERT_EQ(index.find("12345678", keys[number], no_text), number);
  EXPECT_EQ(index.find("12345678", keys[0] + 1, no_text), name_index::npos);
}

}  // namespace
