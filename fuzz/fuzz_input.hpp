// FUZZ-ONLY: the first bytes of a fuzz input drawn as option values, the rest
// left as the text under test, and the abort that turns a broken invariant into
// a finding. Used by every *_fuzzer.cpp here.
#ifndef OSTREL_FUZZ_FUZZ_INPUT_HPP
#define OSTREL_FUZZ_FUZZ_INPUT_HPP

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace ostrel_fuzz {

// Reads option values from the front of the input; a value past the end of the
// input reads as 0, so every input, the empty one included, is usable.
class fuzz_input {
 public:
  fuzz_input(const std::uint8_t* data, std::size_t size) : next_(data), end_(data + size) {}

  std::uint8_t take_byte() { return next_ == end_ ? 0 : *next_++; }

  std::uint32_t take_u32() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | take_byte();
    return value;
  }

  // The next `count` bytes (fewer at the end of the input) as text.
  std::string take_text(std::size_t count) {
    const std::size_t available = static_cast<std::size_t>(end_ - next_);
    const std::size_t n = count < available ? count : available;
    std::string text(reinterpret_cast<const char*>(next_), n);
    next_ += n;
    return text;
  }

  std::string take_rest() { return take_text(static_cast<std::size_t>(end_ - next_)); }

 private:
  const std::uint8_t* next_;
  const std::uint8_t* end_;
};

// A broken invariant: libFuzzer and the replay test both report an abort.
[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
  std::abort();
}

inline void check(bool holds, const char* what) {
  if (!holds) fail(what);
}

}  // namespace ostrel_fuzz

#endif  // OSTREL_FUZZ_FUZZ_INPUT_HPP
