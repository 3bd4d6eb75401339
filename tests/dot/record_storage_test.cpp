// The parse result's storage past its first 16 MB, where its blocks come
// from chunks on large pages instead of the heap: nothing moves, nothing
// overlaps, and what is stored is destroyed with the store.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dot_block_store.hpp"
#include "dot_record_list.hpp"

namespace {

using ostrel::read_graphviz_detail::record_list;
using ostrel::read_graphviz_detail::text_store;

constexpr std::size_t megabyte = std::size_t{1} << 20;

// 48 bytes, with a heap string a leak checker sees if it is not destroyed.
struct record {
  std::uint64_t number;
  std::string text;
  std::uint64_t check;
};

TEST(record_storage, a_record_list_keeps_records_in_place_past_the_heap_blocks) {
  const std::size_t count = 24 * megabyte / sizeof(record);
  record_list<record> records;
  std::vector<const record*> places;
  places.reserve(count);
  for (std::size_t k = 0; k < count; ++k) {
    records.push_back(record{k, k % 4096 == 0 ? std::string(40, 'x') + std::to_string(k) : std::string(), ~k});
    places.push_back(&records.back());
  }
  ASSERT_EQ(records.size(), count);
  for (std::size_t k = 0; k < count; ++k) {
    ASSERT_EQ(&records[k], places[k]) << k;
    ASSERT_EQ(records[k].number, k);
    ASSERT_EQ(records[k].check, ~k);
    if (k % 4096 == 0) {
      ASSERT_EQ(records[k].text, std::string(40, 'x') + std::to_string(k));
    }
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(places[k]) % alignof(record), 0u);
  }
}

// Short texts fill shared blocks; every 97th is longer than a quarter block
// and gets a block of its own.
TEST(record_storage, a_text_store_keeps_every_text_intact_past_the_heap_blocks_and_across_a_move) {
  text_store store;
  std::vector<std::string> texts;
  std::vector<std::string_view> kept;
  std::size_t bytes = 0;
  for (std::size_t k = 0; bytes < 20 * megabyte; ++k) {
    std::string text = k % 97 == 0 ? std::string(5000 + k % 300, static_cast<char>('a' + k % 26))
                                   : std::to_string(k * 2654435761u) + std::string(k % 23, '-');
    bytes += text.size();
    kept.push_back(store.keep(text));
    texts.push_back(std::move(text));
  }
  text_store moved = std::move(store);
  for (std::size_t k = 0; k < texts.size(); ++k) ASSERT_EQ(kept[k], texts[k]) << k;
}

}  // namespace
