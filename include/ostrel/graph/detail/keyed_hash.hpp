// Hashing keyed by numbers drawn once per process, for the hash tables that
// hold names and ids read from documents: with an unkeyed hash, texts with
// equal hashes can be built, and a table holding them turns quadratic. For
// the 64-bit murmur hash of the standard library they are built block by
// block (a difference in the top bit of a block's mixed value passes its
// multiplication unchanged, and the next block cancels it), so they share a
// bucket whatever the table's size. keyed_hash is SipHash-1-3 under a drawn
// key; keyed_string_hash is it as the hash of an unordered container.
// Tested by tests/reliability/colliding_keys_test.cpp.
#ifndef OSTREL_GRAPH_DETAIL_KEYED_HASH_HPP
#define OSTREL_GRAPH_DETAIL_KEYED_HASH_HPP

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace ostrel {
namespace detail {

struct hash_keys {
  std::uint64_t multiplier;  // odd
  std::uint64_t text_key[2];
};

// The device's entropy where it has some; where it throws, the clock and
// the address of a local, which address-space randomisation varies. Each
// number goes through a mixer, so that every bit of it depends on all the
// bits drawn for it.
inline std::uint64_t draw_hash_key(std::uint64_t salt) noexcept {
  std::uint64_t seed = 0;
  try {
    std::random_device device;
    seed = std::uint64_t{device()} << 32 | device();
  } catch (...) {
    int local = 0;
    seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&local));
  }
  seed += salt * 0x9E3779B97F4A7C15ULL;
  seed = (seed ^ (seed >> 30)) * 0xBF58476D1CE4E5B9ULL;
  seed = (seed ^ (seed >> 27)) * 0x94D049BB133111EBULL;
  return seed ^ (seed >> 31);
}

inline const hash_keys& process_hash_keys() noexcept {
  static const hash_keys drawn{draw_hash_key(1) | 1, {draw_hash_key(2), draw_hash_key(3)}};
  return drawn;
}

namespace sip {

inline std::uint64_t rotate(std::uint64_t word, int by) noexcept { return word << by | word >> (64 - by); }

struct state {
  std::uint64_t v0, v1, v2, v3;

  void round() noexcept {
    v0 += v1;
    v1 = rotate(v1, 13) ^ v0;
    v0 = rotate(v0, 32);
    v2 += v3;
    v3 = rotate(v3, 16) ^ v2;
    v0 += v3;
    v3 = rotate(v3, 21) ^ v0;
    v2 += v1;
    v1 = rotate(v1, 17) ^ v2;
    v2 = rotate(v2, 32);
  }
};

}  // namespace sip

// SipHash-c-d of text under key: c rounds a word, d to finish; its words
// are read little-endian whatever the processor's order.
template <int compression_rounds, int finishing_rounds>
std::uint64_t siphash(std::string_view text, const std::uint64_t (&key)[2]) noexcept {
  sip::state s{key[0] ^ 0x736f6d6570736575ULL, key[1] ^ 0x646f72616e646f6dULL, key[0] ^ 0x6c7967656e657261ULL,
               key[1] ^ 0x7465646279746573ULL};
  const auto absorb = [&s](std::uint64_t word) {
    s.v3 ^= word;
    for (int round = 0; round < compression_rounds; ++round) s.round();
    s.v0 ^= word;
  };
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t whole = text.size() / 8 * 8;
  for (std::size_t at = 0; at < whole; at += 8) {
    std::uint64_t word = 0;
    for (std::size_t k = 8; k-- > 0;) word = word << 8 | bytes[at + k];
    absorb(word);
  }
  std::uint64_t last = static_cast<std::uint64_t>(text.size() & 0xff) << 56;
  for (std::size_t at = whole; at < text.size(); ++at) last |= std::uint64_t{bytes[at]} << (8 * (at - whole));
  absorb(last);
  s.v2 ^= 0xff;
  for (int round = 0; round < finishing_rounds; ++round) s.round();
  return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

inline std::uint64_t keyed_hash(std::string_view text) noexcept {
  return siphash<1, 3>(text, process_hash_keys().text_key);
}

// As the hash of std::unordered_map and std::unordered_set of strings. It
// keeps its own copy of the key, so that a container hashes alike wherever
// its code was compiled, in one shared object or another.
class keyed_string_hash {
 public:
  keyed_string_hash() noexcept : key_{process_hash_keys().text_key[0], process_hash_keys().text_key[1]} {}

  std::size_t operator()(const std::string& text) const noexcept {
    return static_cast<std::size_t>(siphash<1, 3>(text, key_));
  }

 private:
  std::uint64_t key_[2];
};

}  // namespace detail
}  // namespace ostrel

#endif  // OSTREL_GRAPH_DETAIL_KEYED_HASH_HPP
