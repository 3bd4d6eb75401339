// The text of an XML stream as the parser needs it: every byte the stream
// buffer delivers plus a closing NUL, and an index of where its line feeds
// were before the parser rewrote it, so that an error is reported on the line
// where the reader sees it; a text that is only checked, never rewritten,
// counts its line feeds when an error needs them. Used by read_xml_internal,
// the GraphML reader and the ostrel-graph tool.
// Tested by tests/xml/read_xml_test.cpp.
#ifndef OSTREL_PROPERTY_TREE_DETAIL_XML_TEXT_HPP
#define OSTREL_PROPERTY_TREE_DETAIL_XML_TEXT_HPP

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ios>
#include <istream>
#include <limits>
#include <memory>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "ostrel/property_tree/detail/large_block.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>  // 16 bytes compared at once when marking line feeds
#endif

namespace ostrel {
namespace property_tree {
namespace detail {

// The bytes of a text, grown without first writing zeros over the room the
// stream buffer then fills, and moved by memcpy when it grows. A large text
// lies in a large block (large_block.hpp).
class text_bytes {
 public:
  char* data() noexcept { return bytes_.get(); }
  const char* data() const noexcept { return bytes_.get(); }
  std::size_t size() const noexcept { return size_; }
  std::size_t capacity() const noexcept { return capacity_; }

  void reserve(std::size_t wanted) {
    if (wanted <= capacity_) return;
    block_pointer larger(static_cast<char*>(allocate_block(wanted)), block_deleter{wanted});
    if (size_ != 0) std::memcpy(larger.get(), bytes_.get(), size_);
    bytes_ = std::move(larger);
    capacity_ = wanted;
  }

  // Room for `count` more bytes after the last one, at least doubling the
  // capacity when it grows; the caller writes there and then calls `extend`.
  char* room_for(std::size_t count) {
    if (capacity_ - size_ < count) reserve(size_ + (count > size_ ? count : size_));
    return bytes_.get() + size_;
  }
  void extend(std::size_t count) noexcept { size_ += count; }

  void push_back(char c) {
    *room_for(1) = c;
    ++size_;
  }

 private:
  struct block_deleter {
    std::size_t bytes;
    void operator()(char* block) const noexcept { free_block(block, bytes); }
  };
  using block_pointer = std::unique_ptr<char[], block_deleter>;

  block_pointer bytes_{nullptr, block_deleter{0}};  // capacity_ bytes, the first size_ of them in use
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// 1 + `feeds`, saturated at the largest line an error can hold.
inline std::uint32_t line_after(std::uint64_t feeds) noexcept {
  constexpr std::uint64_t largest = std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(feeds >= largest ? largest : feeds + 1);
}

// The line of the byte at `offset` in a text that was never rewritten.
inline std::uint32_t line_at(const char* text, std::size_t offset) noexcept {
  std::uint64_t feeds = 0;
  for (const char *at = text, *end = text + offset;
       (at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)))); ++at)
    ++feeds;
  return line_after(feeds);
}

// One bit per byte of the text, set where it held a line feed: an eighth of
// the text's size, where a copy of the text would cost all of it. It is built
// at once, or marked piece by piece by a reader that walks the text in order,
// each piece while it is still in the cache.
class line_feed_index {
 public:
  void build(const char* text, std::size_t size) {
    start(size);
    mark_to_end(text, size);
  }

  // An index of a text of `size` bytes with nothing marked yet.
  void start(std::size_t size) {
    bits_.assign(size / 64 + 1, 0);
    marked_ = 0;
  }

  // Marks the line feeds of the whole blocks of 64 bytes that lie before
  // `offset` and after those marked already.
  void mark_before(const char* text, std::size_t offset) noexcept {
    for (; marked_ + 64 <= offset; marked_ += 64) bits_[marked_ / 64] = line_feeds_in_block(text + marked_);
  }

  // Marks the rest, up to the text's end at `size`.
  void mark_to_end(const char* text, std::size_t size) noexcept {
    mark_before(text, size);
    for (; marked_ < size; ++marked_)
      if (text[marked_] == '\n') bits_[marked_ / 64] |= std::uint64_t(1) << (marked_ % 64);
  }

  // 1 + the line feeds before `offset`, saturated at the largest line an
  // error can hold.
  std::uint32_t line_of(std::size_t offset) const noexcept { return line_after(feeds_before(offset)); }

  std::uint64_t feeds_before(std::size_t offset) const noexcept {
    std::uint64_t feeds = 0;
    for (std::size_t word = 0; word < offset / 64; ++word) feeds += popcount(bits_[word]);
    if (offset % 64) feeds += popcount(bits_[offset / 64] & ((std::uint64_t(1) << (offset % 64)) - 1));
    return feeds;
  }

  void release() noexcept { std::vector<std::uint64_t>().swap(bits_); }

 private:
  static unsigned popcount(std::uint64_t word) noexcept {
    return static_cast<unsigned>(__builtin_popcountll(word));
  }

  // Bit k set where byte k of the 64 at `bytes` is a line feed.
  static std::uint64_t line_feeds_in_block(const char* bytes) noexcept {
#if defined(__SSE2__)
    const __m128i feed = _mm_set1_epi8('\n');
    std::uint64_t found = 0;
    for (int part = 0; part < 4; ++part) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
      const auto mask = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, feed)));
      found |= std::uint64_t(mask) << (16 * part);
    }
    return found;
#else
    std::uint64_t found = 0;
    for (int k = 0; k < 64; ++k) found |= std::uint64_t(bytes[k] == '\n') << k;
    return found;
#endif
  }

  std::vector<std::uint64_t> bits_;  // bit k of word w: byte 64 * w + k was a line feed
  std::size_t marked_ = 0;           // the bytes before this one are marked
};

struct xml_text {
  text_bytes bytes;       // the stream's bytes and a closing NUL, parsed in place
  line_feed_index lines;  // where the line feeds were before parsing
};

// Every byte `in`'s buffer delivers, read through the buffer without touching
// the stream's state. Sizes the buffer up front when the stream can tell how
// much is left, so a large text is not copied while it grows.
inline void read_stream_bytes(std::istream& in, text_bytes& bytes) {
  std::streambuf* buffer = in.rdbuf();
  if (!buffer) return;
  const auto here = buffer->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
  if (here != std::streampos(-1)) {
    const auto end = buffer->pubseekoff(0, std::ios_base::end, std::ios_base::in);
    if (end != std::streampos(-1) && buffer->pubseekpos(here, std::ios_base::in) == here && end > here)
      bytes.reserve(static_cast<std::size_t>(end - here) + 1);
  }
  constexpr std::size_t chunk = 1 << 16;  // growth step when the size is not known
  for (;;) {
    const std::size_t free = bytes.capacity() - bytes.size();
    const std::size_t want = free != 0 ? free : chunk;
    const std::streamsize got = buffer->sgetn(bytes.room_for(want), static_cast<std::streamsize>(want));
    if (got <= 0) return;
    bytes.extend(static_cast<std::size_t>(got));
  }
}

}  // namespace detail
}  // namespace property_tree
}  // namespace ostrel

#endif  // OSTREL_PROPERTY_TREE_DETAIL_XML_TEXT_HPP
