// slot_hash: where a key's probe starts in a hash table of 2^bits slots, by
// multiply-shift hashing: the top bits of the key times an odd multiplier
// drawn once per process (ostrel/graph/detail/keyed_hash.hpp draws it).
//
// With a constant multiplier, anyone can list keys that share a home slot, by
// multiplying the slots' values with the constant's inverse or by trying keys
// until enough land in one; a text of a few megabytes whose every name or id
// probes past all those before it then takes minutes to read. Over a random
// odd multiplier two distinct keys share a home with probability at most
// 2/2^bits whichever keys they are.
//
// text_key makes a text a key: a text of up to eight bytes is its bytes, so
// no two such texts of one length share a key and none is hashed at all;
// a longer one is its keyed_hash, for which no colliding texts can be built
// either.
//
// Where the slots lie is seen by no caller: every lookup finds what it found
// before. Used by the DOT parser's name indexes and pair set and by the
// GraphML reader's id tables. Private to the library; tested by
// tests/reliability/colliding_keys_test.cpp.
#ifndef OSTREL_LIBS_GRAPH_SRC_SLOT_HASH_HPP
#define OSTREL_LIBS_GRAPH_SRC_SLOT_HASH_HPP

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "ostrel/graph/detail/keyed_hash.hpp"

namespace ostrel {
namespace detail {

class slot_hash {
 public:
  slot_hash() noexcept : multiplier_(process_hash_keys().multiplier) {}
  explicit slot_hash(std::uint64_t multiplier) noexcept : multiplier_(multiplier | 1) {}

  // bits is at least 1 and at most 63.
  std::size_t home(std::uint64_t key, unsigned bits) const noexcept {
    return static_cast<std::size_t>((key * multiplier_) >> (64 - bits));
  }

  std::uint64_t multiplier() const noexcept { return multiplier_; }

 private:
  std::uint64_t multiplier_;  // odd
};

// The longest text that is its own key.
constexpr std::size_t text_key_bytes = sizeof(std::uint64_t);

// From four bytes up, the first four and the last four cover every byte;
// of up to three, the first, middle and last do.
inline std::uint64_t text_key(std::string_view text) noexcept {
  const std::size_t size = text.size();
  if (size > text_key_bytes) return keyed_hash(text);
  const auto byte_at = [&text](std::size_t at) {
    return std::uint64_t{static_cast<unsigned char>(text[at])};
  };
  const auto four_at = [&text](std::size_t at) {
    std::uint32_t four;
    std::memcpy(&four, text.data() + at, sizeof four);
    return std::uint64_t{four};
  };
  if (size >= 4) return four_at(0) | four_at(size - 4) << 32;
  if (size == 0) return 0;
  return byte_at(0) | byte_at(size / 2) << 8 | byte_at(size - 1) << 16;
}

}  // namespace detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_SLOT_HASH_HPP
