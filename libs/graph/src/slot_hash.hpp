// slot_hash: where a key's probe starts in a hash table of 2^bits slots, by
// multiply-shift hashing: the top bits of the key times an odd multiplier.
//
// The multiplier is drawn once per process. With a constant one, anyone can
// list keys that share a home slot, by multiplying the slots' values with the
// constant's inverse or by trying keys until enough land in one; a text of a
// few megabytes whose every name or id probes past all those before it then
// takes minutes to read. Over a random odd multiplier two distinct keys share
// a home with probability at most 2/2^bits whichever keys they are, so no
// text can be built to collide. Where the slots lie is seen by no caller:
// every lookup finds what it found before. Used by the DOT parser's name
// indexes and pair set and by the GraphML reader's id tables. Private to the
// library; tested by tests/reliability/colliding_keys_test.cpp.
#ifndef OSTREL_LIBS_GRAPH_SRC_SLOT_HASH_HPP
#define OSTREL_LIBS_GRAPH_SRC_SLOT_HASH_HPP

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <random>

namespace ostrel {
namespace detail {

class slot_hash {
 public:
  slot_hash() noexcept : multiplier_(process_multiplier()) {}
  explicit slot_hash(std::uint64_t multiplier) noexcept : multiplier_(multiplier | 1) {}

  // bits is at least 1 and at most 63.
  std::size_t home(std::uint64_t key, unsigned bits) const noexcept {
    return static_cast<std::size_t>((key * multiplier_) >> (64 - bits));
  }

  std::uint64_t multiplier() const noexcept { return multiplier_; }

 private:
  static std::uint64_t process_multiplier() noexcept {
    static const std::uint64_t drawn = draw_multiplier();
    return drawn;
  }

  // The device's entropy where it has some; where it throws, the clock and
  // the address of a local, which address-space randomisation varies. The
  // seed goes through a mixer, so that every bit of the multiplier depends
  // on all of it.
  static std::uint64_t draw_multiplier() noexcept {
    std::uint64_t seed = 0;
    try {
      std::random_device device;
      seed = std::uint64_t{device()} << 32 | device();
    } catch (...) {
      int local = 0;
      seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
             static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&local));
    }
    seed += 0x9E3779B97F4A7C15ULL;
    seed = (seed ^ (seed >> 30)) * 0xBF58476D1CE4E5B9ULL;
    seed = (seed ^ (seed >> 27)) * 0x94D049BB133111EBULL;
    seed ^= seed >> 31;
    return seed | 1;
  }

  std::uint64_t multiplier_;  // odd
};

}  // namespace detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_SLOT_HASH_HPP
