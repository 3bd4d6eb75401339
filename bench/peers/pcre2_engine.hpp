// The token patterns compiled by PCRE2, for token_scan: with its JIT or with
// its interpreter. The options give PCRE2 the semantics the tokenizer relies
// on: "." matches line breaks, "^" and "$" work at line breaks; the subject
// of each search starts at the cursor, so "\A" and "^" match there and
// nothing before it is visible.
#ifndef OSTREL_BENCH_PEERS_PCRE2_ENGINE_HPP
#define OSTREL_BENCH_PEERS_PCRE2_ENGINE_HPP

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstring>
#include <stdexcept>

#include "token_scan.hpp"

namespace ostrel_bench {

class pcre2_engine {
 public:
  explicit pcre2_engine(bool jit) : jit_(jit) {
    for (std::size_t i = 0; i < token_pattern_count; ++i) {
      int error = 0;
      PCRE2_SIZE offset = 0;
      const char* text = token_pattern_texts[i];
      code_[i] = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(text), std::strlen(text),
                               PCRE2_MULTILINE | PCRE2_DOTALL, &error, &offset, nullptr);
      if (!code_[i]) throw std::runtime_error("PCRE2 rejected a token pattern");
      if (jit_ && pcre2_jit_compile(code_[i], PCRE2_JIT_COMPLETE) != 0) {
        throw std::runtime_error("PCRE2 JIT is not available");
      }
    }
    match_data_ = pcre2_match_data_create(3, nullptr);
  }
  ~pcre2_engine() {
    pcre2_match_data_free(match_data_);
    for (pcre2_code* code : code_) pcre2_code_free(code);
  }
  pcre2_engine(const pcre2_engine&) = delete;
  pcre2_engine& operator=(const pcre2_engine&) = delete;

  bool search(token_pattern pattern, const char* from, const char* to, pattern_match& found) {
    pcre2_code* code = code_[static_cast<std::size_t>(pattern)];
    auto subject = reinterpret_cast<PCRE2_SPTR>(from);
    auto length = static_cast<PCRE2_SIZE>(to - from);
    int rc = jit_ ? pcre2_jit_match(code, subject, length, 0, 0, match_data_, nullptr)
                  : pcre2_match(code, subject, length, 0, PCRE2_NO_JIT, match_data_, nullptr);
    if (rc < 0) return false;
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match_data_);
    found.end = from + ovector[1];
    found.group1_empty = rc < 2 || ovector[2] == ovector[3];
    found.group2_empty = rc < 3 || ovector[4] == ovector[5];
    return true;
  }

 private:
  bool jit_;                                  // searches run the JIT code
  pcre2_code* code_[token_pattern_count] = {};  // in token_pattern order
  pcre2_match_data* match_data_ = nullptr;    // reused by every search
};

}  // namespace ostrel_bench

#endif  // OSTREL_BENCH_PEERS_PCRE2_ENGINE_HPP
