// TEST-ONLY: small random edits of a DOT text (bytes replaced, inserted and
// deleted, drawn from the bytes that matter to the tokenizer), from a fixed
// seed so that every run makes the same texts.
#ifndef OSTREL_TESTS_SUPPORT_DOT_MUTATION_HPP
#define OSTREL_TESTS_SUPPORT_DOT_MUTATION_HPP

#include <cstddef>
#include <cstdint>
#include <string>

namespace ostrel_test {

class dot_mutator {
 public:
  // One to four edits of text; never empty.
  std::string mutated(std::string text) {
    static const char interesting[] = "{}[];=,:+()@-><\"\\/*#!?'\n\r\0 a1.\x80\xFF";
    if (text.empty()) text = "x";
    const std::size_t edits = 1 + next(4);
    for (std::size_t k = 0; k < edits; ++k) {
      const std::size_t at = next(text.size());
      const char byte = interesting[next(sizeof interesting - 1)];
      switch (next(3)) {
        case 0: text[at] = byte; break;
        case 1: text.insert(at, 1, byte); break;
        default: text.erase(at, 1 + next(8)); break;
      }
      if (text.empty()) text = "x";
    }
    return text;
  }

 private:
  std::size_t next(std::uint64_t bound) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<std::size_t>(state_ % bound);
  }

  std::uint64_t state_ = 0x2545F4914F6CDD1DULL;
};

}  // namespace ostrel_test

#endif  // OSTREL_TESTS_SUPPORT_DOT_MUTATION_HPP
