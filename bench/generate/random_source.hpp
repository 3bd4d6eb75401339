// The generators' random source: splitmix64, chosen because its output is
// fixed by its definition alone, so a seed gives the same input everywhere.
// Private to bench/generate.
#ifndef OSTREL_BENCH_GENERATE_RANDOM_SOURCE_HPP
#define OSTREL_BENCH_GENERATE_RANDOM_SOURCE_HPP

#include <cstddef>
#include <cstdint>
#include <string>

namespace ostrel_bench {

class random_source {
 public:
  explicit random_source(std::uint64_t seed) : state_(seed) {}

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }

  // A value in [0, bound); bound must not be 0. The modulo bias is irrelevant
  // for the small bounds the generators use.
  std::size_t below(std::size_t bound) { return static_cast<std::size_t>(next() % bound); }

  // True with probability percent / 100.
  bool chance(unsigned percent) { return below(100) < percent; }

  template <std::size_t N>
  const char* pick(const char* const (&choices)[N]) {
    return choices[below(N)];
  }

 private:
  std::uint64_t state_;  // advanced by the golden-ratio increment on every draw
};

// Appends a fixed-point decimal with `decimals` fractional digits, written
// without the locale so that the text never depends on the machine.
inline void append_decimal(std::string& out, std::size_t scaled, unsigned decimals) {
  std::size_t divisor = 1;
  for (unsigned i = 0; i < decimals; ++i) divisor *= 10;
  out += std::to_string(scaled / divisor);
  if (decimals == 0) return;
  out += '.';
  std::string fraction = std::to_string(scaled % divisor);
  out.append(decimals - fraction.size(), '0');
  out += fraction;
}

}  // namespace ostrel_bench

#endif  // OSTREL_BENCH_GENERATE_RANDOM_SOURCE_HPP
