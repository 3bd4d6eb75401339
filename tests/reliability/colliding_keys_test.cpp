// Hash tables against keys built to collide: keys, names or ids that anyone
// can find to share a home slot under a known multiplier spread under the one
// the process drew, and a table still finds every one of them.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ios>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dot_name_index.hpp"
#include "graphml_id_table.hpp"
#include "slot_hash.hpp"

namespace {

using ostrel::detail::keyed_string_hash;
using ostrel::detail::siphash;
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

// Keys whose products with multiplier all lie in the range of one home slot,
// at offsets in that range drawn from a fixed seed. Evenly spaced offsets
// would not do: an arithmetic progression of keys lands in few homes under
// about one odd multiplier in sixty, which made the spreading checks below
// fail now and then.
std::vector<std::uint64_t> keys_sharing_a_home(std::uint64_t multiplier, std::size_t count) {
  const std::uint64_t inverse = inverse_of(multiplier);
  const std::uint64_t home_start = std::uint64_t{5} << (64 - table_bits);
  std::mt19937_64 offsets(99);
  std::vector<std::uint64_t> keys;
  while (keys.size() < count) keys.push_back((home_start + (offsets() >> table_bits)) * inverse);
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
  EXPECT_GT(distinct_homes(drawn, keys), 490u) << "drawn multiplier 0x" << std::hex << drawn.multiplier();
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

TEST(colliding_keys, siphash_gives_the_reference_values) {
  const std::uint64_t key[2] = {0x0706050403020100ULL, 0x0f0e0d0c0b0a0908ULL};
  const char bytes[] = "\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e";
  EXPECT_EQ((siphash<2, 4>(std::string_view(bytes, 0), key)), 0x726fdb47dd0e0e31ULL);
  EXPECT_EQ((siphash<2, 4>(std::string_view(bytes, 15), key)), 0xa129ca6149be45e5ULL);
}

// libstdc++'s 64-bit hash of a text: per 8-byte block b, the hash becomes
// (hash ^ mixed(b)) * mul. Two blocks whose mixed values differ in the top
// bit only leave hashes that differ in the top bit only, and a next pair of
// blocks differing the same way cancels it, whatever the hash was.
constexpr std::uint64_t murmur_mul = 0xc6a4a7935bd1e995ULL;
std::uint64_t mixed_block(std::uint64_t block) {
  std::uint64_t v = block * murmur_mul;
  v ^= v >> 47;
  return v * murmur_mul;
}
std::uint64_t block_of_mixed(std::uint64_t mixed) {
  std::uint64_t v = mixed * inverse_of(murmur_mul);
  v ^= v >> 47;  // its own inverse, as 47 > 32
  return v * inverse_of(murmur_mul);
}

// 2^pairs texts of 16 * pairs bytes with one std::hash: in each pair of
// blocks, either the one pair or its twin.
std::vector<std::string> texts_of_one_std_hash(int pairs) {
  std::mt19937_64 random(7);
  std::vector<std::uint64_t> first[2], second[2];
  for (int k = 0; k < pairs; ++k) {
    const std::uint64_t t = random(), u = random(), top = std::uint64_t{1} << 63;
    first[0].push_back(block_of_mixed(t));
    first[1].push_back(block_of_mixed(t ^ top));
    second[0].push_back(block_of_mixed(u));
    second[1].push_back(block_of_mixed(u ^ top));
  }
  std::vector<std::string> texts;
  for (std::uint64_t choice = 0; choice < (std::uint64_t{1} << pairs); ++choice) {
    std::string text;
    for (int k = 0; k < pairs; ++k) {
      const int twin = (choice >> k) & 1;
      char blocks[16];
      std::memcpy(blocks, &first[twin][static_cast<std::size_t>(k)], 8);
      std::memcpy(blocks + 8, &second[twin][static_cast<std::size_t>(k)], 8);
      text.append(blocks, 16);
    }
    texts.push_back(text);
  }
  return texts;
}

// The DOT name index and the ready-made graph's containers of names.
TEST(colliding_keys, names_built_to_one_standard_hash_get_distinct_hashes) {
  ASSERT_EQ(block_of_mixed(mixed_block(12345)), 12345u);
  const std::vector<std::string> texts = texts_of_one_std_hash(7);
  std::set<std::size_t> standard;
  std::set<std::uint64_t> index_keys;
  std::set<std::size_t> container_hashes;
  const keyed_string_hash container_hash;
  for (const std::string& text : texts) {
    standard.insert(std::hash<std::string>()(text));
    index_keys.insert(name_index::key_of(text));
    container_hashes.insert(container_hash(text));
  }
  // Where the standard library hashes otherwise, the texts show nothing of it.
  if (standard.size() != 1) GTEST_SKIP() << "std::hash is not the 64-bit murmur hash here";
  EXPECT_EQ(index_keys.size(), texts.size());
  EXPECT_EQ(container_hashes.size(), texts.size());
}

// Ids of eight bytes are their own keys, so ids made of keys built against
// a known multiplier are what a document could hold against that multiplier.
std::vector<std::string> ids_of(const std::vector<std::uint64_t>& keys) {
  std::vector<std::string> ids;
  for (const std::uint64_t key : keys) {
    std::string id(8, '\0');
    std::memcpy(&id[0], &key, 8);
    ids.push_back(id);
  }
  return ids;
}

TEST(colliding_keys, graphml_ids_built_against_a_known_multiplier_spread) {
  const std::vector<std::string> ids = ids_of(keys_sharing_a_home(golden, 64));
  id_table<std::size_t> table;
  table.reserve(std::size_t{1} << (table_bits - 1));  // 2^table_bits slots, filled to 70 % at most
  std::set<const void*> starts;
  for (const std::string& id : ids) starts.insert(table.lookup_start(id));
  EXPECT_GT(starts.size(), 58u) << "drawn multiplier 0x" << std::hex << slot_hash().multiplier();
  for (std::size_t number = 0; number < ids.size(); ++number) table.insert(ids[number], std::size_t{number});
  for (std::size_t number = 0; number < ids.size(); ++number) {
    const std::size_t* found = table.find(ids[number]);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, number);
  }
}

}  // namespace
