// Tests of the large-block memory under the text buffer and the id tables:
// arrays that grow from heap blocks into large ones and back must keep their
// bytes and hand every block back the way it came (the sanitizer build
// reports a block freed the wrong way).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ostrel/property_tree/detail/large_block.hpp"
#include "ostrel/property_tree/detail/xml_text.hpp"

namespace {

namespace detail = ostrel::property_tree::detail;

char byte_at(std::size_t i) { return static_cast<char>('a' + i % 23); }

TEST(large_block, text_keeps_its_bytes_while_it_grows_past_the_threshold) {
  if (!detail::has_large_blocks) GTEST_SKIP() << "every block comes from the heap here";
  const std::size_t size = 3 * detail::large_block_threshold + 12345;
  detail::text_bytes text;
  for (std::size_t i = 0; i < size; ++i) text.push_back(byte_at(i));
  ASSERT_EQ(text.size(), size);
  for (std::size_t i = 0; i < size; i += 4093) ASSERT_EQ(text.data()[i], byte_at(i)) << i;
  EXPECT_EQ(text.data()[size - 1], byte_at(size - 1));
}

TEST(large_block, large_blocks_start_on_a_large_page) {
  if (!detail::has_large_blocks) GTEST_SKIP() << "every block comes from the heap here";
  for (const std::size_t bytes : {detail::large_block_threshold, detail::large_block_threshold + 1}) {
    void* block = detail::allocate_block(bytes);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % detail::large_page_size, 0u) << bytes;
    static_cast<char*>(block)[bytes - 1] = 1;
    detail::free_block(block, bytes);
  }
}

TEST(large_block, vector_grows_into_large_blocks_and_shrinks_back) {
  if (!detail::has_large_blocks) GTEST_SKIP() << "every block comes from the heap here";
  std::vector<std::uint64_t, detail::large_block_allocator<std::uint64_t>> values;
  const std::size_t count = 2 * detail::large_block_threshold / sizeof(std::uint64_t);
  for (std::size_t i = 0; i < count; ++i) values.push_back(i * 7);
  EXPECT_EQ(values[count / 3], count / 3 * 7);
  values.resize(10);
  values.shrink_to_fit();
  ASSERT_EQ(values.size(), 10u);
  EXPECT_EQ(values[9], 63u);
}

}  // namespace
