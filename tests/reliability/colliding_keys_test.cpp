// Hash tables against keys built to collide: keys, names or ids that anyone
// can find to share a home slot under a known multiplier spread under the one
// the process drew, and a table still finds every one of them.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dot_name_index.hpp"
#include "graphml_id_table.hpp"
#include "slot_hash.hpp"

namespace {

using ostrel::detail::slot_hash;
using ostrel::graphml_detail::id_table;
using ostrel::read_graphviz_detail::name_index;

constexpr unsigned table_bits = 15;
constexpr std::uint64_t golden = 0x9E3779B97F4A7C15ULL;  // the multiplier the tables had

std::uint64_t inverse_of(std::uint64_t odd) {
  std::uint64_t inverse = odd;  // Newton's iteration doubles the correct low bits each step
  for (int step = 0; step < 6; ++step) inverse *= 2 - odd * inverse;
  return inverse;
}

// Keys whose products with multiplier all lie in the range of one home slot.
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

TEST(colliding_keys, keys_built_against_a_known_multiplier_spread_under_the_drawn_one) {
  const std::vector<std::uint64_t> keys = keys_sharing_a_home(golden, 512);
  ASSERT_EQ(distinct_homes(slot_hash(golden), keys), 1u);
  const slot_hash drawn;
  EXPECT_NE(drawn.multiplier(), golden);
  EXPECT_EQ(drawn.multiplier() % 2, 1u);
  // Over a random odd multiplier, 512 keys leave about four pairs sharing a home.
  EXPECT_GT(distinct_homes(drawn, keys), 490u);
}

// A DOT name of up to eight bytes has its bytes as its key, so a text can
// hold names whose keys collide under the drawn multiplier only by chance;
// keys that do collide, all in one run of slots, are still each found.
TEST(colliding_keys, the_name_index_finds_every_key_of_one_home) {
  const std::vector<std::uint64_t> keys = keys_sharing_a_home(slot_hash().multiplier(), 2000);
  name_index index;
  const auto no_text = [](std::size_t) { return std::string_view(); };
  for (std::size_t number = 0; number < keys.size(); ++number) index.insert("12345678", keys[number], number);
  for (std::size_t number = 0; number < keys.size(); ++number)
    ASSERT_EQ(index.find("12345678", keys[number], no_text), number);
  EXPECT_EQ(index.find("12345678", keys[0] + 1, no_text), name_index::npos);
}

// The GraphML id table's hash before its multiplication: FNV-1a, folded.
std::uint64_t folded_fnv(std::string_view id) {
  std::uint64_t h = 14695981039346656037ULL;
  for (const char c : id) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  return h ^ (h >> 29);
}

// Ids of eight letters that share a home among 2^table_bits slots under the
// golden multiplier, found by trying ids as anyone could.
std::vector<std::string> ids_sharing_a_golden_home(std::size_t count) {
  std::vector<std::string> ids;
  std::string id(8, 'a');
  for (std::uint64_t trial = 0; ids.size() < count; ++trial) {
    std::uint64_t digits = trial;
    for (char& c : id) {
      c = static_cast<char>('a' + digits % 26);
      digits /= 26;
    }
    if ((folded_fnv(id) * golden) >> (64 - table_bits) == 5) ids.push_back(id);
  }
  return ids;
}

TEST(colliding_keys, graphml_ids_built_against_a_known_multiplier_spread) {
  const std::vector<std::string> ids = ids_sharing_a_golden_home(64);
  id_table<std::size_t> table;
  table.reserve(std::size_t{1} << (table_bits - 1));  // 2^table_bits slots, filled to 70 % at most
  std::set<const void*> starts;
  for (const std::string& id : ids) starts.insert(table.lookup_start(id));
  EXPECT_GT(starts.size(), 58u);
  for (std::size_t number = 0; number < ids.size(); ++number) table.insert(ids[number], std::size_t{number});
  for (std::size_t number = 0; number < ids.size(); ++number) {
    const std::size_t* found = table.find(ids[number]);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, number);
  }
}

}  // namespace
