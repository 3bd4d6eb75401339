// The DOT tokenizer's searches, without the tokens: the seven token patterns
// searched at a cursor in the order the tokenizer tries them (skip, then
// name, punctuation, number and quoted string, and the tag and CDATA patterns
// inside HTML strings), each search anchored at the cursor with nothing
// before it visible, over a whole DOT text. Written over an engine so that
// ostrel's pattern engine and PCRE2 run exactly the same searches.
//
// An engine provides search(pattern, from, to, found) -> bool, where found
// receives the end of the match and the spans of captures 1 and 2.
#ifndef OSTREL_BENCH_PEERS_TOKEN_SCAN_HPP
#define OSTREL_BENCH_PEERS_TOKEN_SCAN_HPP

#include <cstddef>

namespace ostrel_bench {

enum class token_pattern { skip, name, punctuation, number, quoted, tag, cdata };

constexpr std::size_t token_pattern_count = 7;

// The seven token patterns in their classic form, in token_pattern order. The
// reader itself now searches the skip pattern one item at a time, lets bytes
// 0x80-0xFF into names and reads the white space after a token in the token's
// own search (libs/graph/src/dot_token_texts.hpp holds its texts); the
// classic form keeps the comparison with PCRE2 one search for one.
inline const char* const token_pattern_texts[token_pattern_count] = {
    R"re(\A(?:(?:\s+)|(?://.*?$)|(?:/\*.*?\*/)|(?:^#.*?$)|(?:[\\][\n]))*)re",
    R"re(\A([[:alpha:]_](?:\w*)))re",
    R"re(\A([][{};=,:+()@]|[-][>-]))re",
    R"re(\A([-]?(?:(?:\.\d+)|(?:\d+(?:\.\d*)?))))re",
    R"re(\A("(?:[^"\\]|(?:[\\].))*"))re",
    R"re(\A<(/?)(?:[^!?'"]|(?:'[^']*?')|(?:"[^"]*?"))*?(/?)>)re",
    R"re(\A\Q<![CDATA[\E.*?\Q]]>\E)re",
};

struct pattern_match {
  const char* end;             // end of the whole match
  bool group1_empty;           // capture 1 matched nothing (or did not take part)
  bool group2_empty;           // likewise capture 2
};

// Runs the searches over [begin, end) and returns the number of tokens seen,
// or 0 when the text holds something the tokenizer rejects.
template <class Engine>
std::size_t scan_tokens(Engine& engine, const char* begin, const char* end) {
  std::size_t tokens = 0;
  const char* cursor = begin;
  pattern_match found{};
  for (;;) {
    if (engine.search(token_pattern::skip, cursor, end, found)) cursor = found.end;
    if (cursor == end) return tokens;
    ++tokens;
    if (engine.search(token_pattern::name, cursor, end, found) ||
        engine.search(token_pattern::punctuation, cursor, end, found) ||
        engine.search(token_pattern::number, cursor, end, found) ||
        engine.search(token_pattern::quoted, cursor, end, found)) {
      cursor = found.end;
      continue;
    }
    if (*cursor != '<') return 0;
    // An HTML string: tags counted until the nesting is back at zero.
    int depth = 0;
    for (;;) {
      if (*cursor != '<') {
        ++cursor;
      } else if (engine.search(token_pattern::tag, cursor, end, found)) {
        cursor = found.end;
        if (!found.group1_empty) {
          --depth;
        } else if (found.group2_empty) {
          ++depth;
          if (cursor == end) return 0;
          continue;
        }
      } else if (engine.search(token_pattern::cdata, cursor, end, found)) {
        cursor = found.end;
      } else {
        return 0;
      }
      if (depth <= 0) break;
      if (cursor == end) return 0;
    }
  }
}

}  // namespace ostrel_bench

#endif  // OSTREL_BENCH_PEERS_TOKEN_SCAN_HPP
