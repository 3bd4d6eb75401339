// The DOT tokenizer: turns the text handed to read_graphviz_new into tokens,
// each recognised by anchored searches of the pattern engine at the cursor.
// It reads the caller's text in place and never changes it: a token's text is
// a view of it, or, for a quoted string that unescaping or joining changed, of
// the tokenizer's own text_store. Private to the library; tested by
// tests/dot/dot_tokenizer_test.cpp.
#ifndef OSTREL_LIBS_GRAPH_SRC_DOT_TOKENIZER_HPP
#define OSTREL_LIBS_GRAPH_SRC_DOT_TOKENIZER_HPP

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dot_block_store.hpp"
#include "dot_token_patterns.hpp"

#include "ostrel/regex.hpp"

namespace ostrel {
namespace read_graphviz_detail {

enum class token_kind : std::int32_t {
  strict,         // keyword, as written
  graph,          // keyword, as written
  digraph,        // keyword, as written
  node,           // keyword, as written
  edge,           // keyword, as written
  subgraph,       // keyword, as written
  left_brace,     // {
  right_brace,    // }
  semicolon,      // ;
  equal,          // =
  left_bracket,   // [
  right_bracket,  // ]
  comma,          // ,
  colon,          // :
  dash_greater,   // ->
  dash_dash,      // --
  plus,           // +
  left_paren,     // (
  right_paren,    // )
  at,             // @
  identifier,     // name, numeral, joined quoted strings or HTML string
  quoted_string,  // one unquoted string; never reaches the parser
  eof,            // end of input; empty text
};

// The name a kind is printed under in syntax messages ("<invalid type>" for a
// value outside the enumeration).
const char* token_kind_name(token_kind kind) noexcept;

struct token {
  token_kind kind = token_kind::eof;  // what the token is
  std::string_view text;              // its text, quotes and escapes removed for strings
  std::size_t offset = 0;             // where its first byte is in the text
};

// "<kind> 'text'", the form a syntax message quotes a token in. Throws
// bad_lexical_cast if the text stream fails.
std::string render_token(const token& t);

// Where a byte of a text is: 1-based line and column, in bytes.
struct text_position {
  std::uint64_t line;
  std::uint64_t column;
};
text_position position_of(const char* text_begin, std::size_t offset) noexcept;

// Throws bad_graphviz_syntax with message, the position of offset in the text
// and nothing more: the caller has put the suffix into message.
[[noreturn]] void throw_syntax_error(std::string message, const char* text_begin, std::size_t offset);

class dot_tokenizer {
 public:
  // Takes the patterns of the global locale current at the call; the text
  // [begin, end) must outlive the tokenizer and every token it hands out.
  dot_tokenizer(const char* begin, const char* end);

  // The next token with quoted strings joined across "+" and handed out as
  // identifiers. The only operation the parser calls.
  token next_token();
  // The next token as the patterns see it; a quoted string stays one
  // quoted_string token.
  token next_raw_token();

  // Throws bad_graphviz_syntax with message and a suffix naming the byte at
  // the cursor, or the end of the input.
  [[noreturn]] void lexical_error(const char* message) const;

  const char* text_begin() const noexcept { return text_begin_; }
  // The texts of tokens that are not views of the input. Whoever keeps the
  // tokens' texts beyond the tokenizer's life moves the store out with them.
  text_store& kept_texts() noexcept { return kept_texts_; }

 private:
  enum class tag_kind { opening, closing, empty_element };

  bool search_at(const char* from, const regex& pattern, match_results& record,
                 match_flag flags = match_flags::none);
  const char* match_end() const;
  // The end of the token the last search matched; notes the space after it.
  const char* token_end();
  std::size_t offset_of(const char* p) const noexcept { return static_cast<std::size_t>(p - text_begin_); }

  void skip_space_and_comments();
  token read_name(const char* end);
  token read_punctuation(const char* end);
  token read_number(const char* end);
  token read_quoted_string(const char* end);
  token_kind classify_name(std::string_view name) const;
  token read_html_string();
  token read_html_from_tag(const char* start, bool tag_matched);
  token read_delimited_html_string(const char* start);
  tag_kind matched_tag_kind() const;
  bool matched_tag_holds_bracket(const char* tag_begin) const;

  const char* text_begin_;            // the whole text, for offsets (a leading byte order mark included)
  const char* cursor;                 // next unread byte
  // The end of the white space after the latest token, if beyond the cursor;
  // an older one lies at or before the cursor, which only moves forward.
  const char* space_end_;
  const char* input_end;              // end of the text
  std::optional<token> pushed_back;   // read ahead by next_token; at most one
  std::shared_ptr<const token_patterns> patterns_;  // of the global locale at construction
  // One record per pattern, each reused by every search of its pattern, so
  // that searching allocates nothing and a record never has to let go of one
  // pattern's shared reference to take another's.
  match_results skip_results_;
  match_results name_results_;
  match_results punctuation_results_;
  match_results number_results_;
  match_results quoted_results_;
  match_results tag_results_;
  match_results cdata_results_;
  const match_results* last_results_ = &skip_results_;  // the record of the latest search
  text_store kept_texts_;             // unescaped and joined strings
  std::string unescaped_;             // scratch for unescaping a quoted string
  std::string joined_;                // scratch for joining quoted strings
};

}  // namespace read_graphviz_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_DOT_TOKENIZER_HPP
