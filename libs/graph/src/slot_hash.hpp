// slot_hash: where a key's probe starts in a hash table of 2^bits slots, by
// multiply-shift hashing: the top bits of the key times an odd multiplier
// drawn once per process (ostrel/graph/detail/keyed_hash.hpp draws it).
//
// With a constant multiplier, anyone can list keys that share a home slot, by
// multiplying the slots' values with the constant's inverse or by trying keys
// until enough land in one; a text of a few megabytes whose every name or id
// probes past all those before it then takes minutes to read. Over a random
// odd multiplier two distinct keys share a home with probability at most
// 2/2^bits whichever keys they are. Texts longer than a key holds are made
// keys by keyed_hash, for which no colliding texts can be built either.
//
// Where the slots lie is seen by no caller: every lookup finds what it found
// before. Used by the DOT parser's name indexes and pair set and by the
// GraphML reader's id tables. Private to the library; tested by
// tests/reliability/colliding_keys_test.cpp.
#ifndef OSTREL_LIBS_GRAPH_SRC_SLOT_HASH_HPP
#define OSTREL_LIBS_GRAPH_SRC_SLOT_HASH_HPP

#include <cstddef>
#include <cstdint>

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

}  // namespace detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_SLOT_HASH_HPP
