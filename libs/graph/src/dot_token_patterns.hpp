// The DOT tokenizer's compiled patterns and the byte tables made from the same
// locale, compiled once per process for each global locale a read starts under
// and shared by every tokenizer, on any thread (a compiled pattern and the
// tables are never changed after they are made). Private to the library; the
// texts they compile are in dot_token_texts.hpp.
#ifndef OSTREL_LIBS_GRAPH_SRC_DOT_TOKEN_PATTERNS_HPP
#define OSTREL_LIBS_GRAPH_SRC_DOT_TOKEN_PATTERNS_HPP

#include <array>
#include <cstdint>
#include <locale>
#include <memory>

#include "ostrel/regex.hpp"

namespace ostrel {
namespace read_graphviz_detail {

// Bits of token_patterns::first_bytes: which searches a byte at the cursor can begin.
inline constexpr std::uint8_t may_start_skip = 1;
inline constexpr std::uint8_t may_start_name = 2;
inline constexpr std::uint8_t may_start_punctuation = 4;
inline constexpr std::uint8_t may_start_number = 8;

struct token_patterns {
  // Compiles the patterns under the global locale, which must be locale.
  explicit token_patterns(const std::locale& locale);

  std::locale locale;               // the global locale they were compiled under; keeps its facets alive
  const std::ctype<char>* folding;  // its classification, for keyword folding
  std::array<char, 256> lowered;    // each byte as folding lowers it
  std::array<std::uint8_t, 256> first_bytes;  // per byte, the may_start_ bits
  regex skip;                                 // one item of white space, comment or line continuation
  regex name;         // letter, underscore or high byte, then word characters or high bytes
  regex punctuation;  // the twelve single characters and the two edge operators
  regex number;       // numerals
  regex quoted;       // one double-quoted string
  regex tag;          // one XML tag inside an HTML string
  regex cdata;        // one CDATA section inside an HTML string
};

// The patterns for the global locale current at the call. A compiled pattern
// depends on the locale only through the facets the pattern engine's traits
// are keyed by (classification, collation, messages), so sets are kept by
// those facets' addresses, the facets held alive by the set's locale so that
// no other facet can take an address while its set is kept. A process keeps
// the sets of its latest few locales.
std::shared_ptr<const token_patterns> token_patterns_for_global_locale();

}  // namespace read_graphviz_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_DOT_TOKEN_PATTERNS_HPP
