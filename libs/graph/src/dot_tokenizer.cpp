// The DOT tokenizer. Every token is recognised by anchored searches of the
// library's pattern engine at the cursor, tried in a fixed order (name,
// punctuation, number, quoted string, HTML string); the order decides between
// patterns that overlap. Tested by tests/dot/dot_tokenizer_test.cpp.
#include "dot_tokenizer.hpp"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <typeinfo>
#include <utility>

#include "dot_messages.hpp"
#include "ostrel/exception/wrapexcept.hpp"
#include "ostrel/graph/graph_errors.hpp"

namespace ostrel {
namespace read_graphviz_detail {

namespace {

// In the order of their token kinds.
constexpr std::string_view keywords[] = {"strict", "graph", "digraph", "node", "edge", "subgraph"};

bool starts_with_byte_order_mark(const char* begin, const char* end) {
  return end - begin >= 3 && begin[0] == '\xEF' && begin[1] == '\xBB' && begin[2] == '\xBF';
}

token_kind punctuation_kind(const char* text) {
  switch (text[0]) {
    case '{': return token_kind::left_brace;
    case '}': return token_kind::right_brace;
    case ';': return token_kind::semicolon;
    case '=': return token_kind::equal;
    case '[': return token_kind::left_bracket;
    case ']': return token_kind::right_bracket;
    case ',': return token_kind::comma;
    case ':': return token_kind::colon;
    case '+': return token_kind::plus;
    case '(': return token_kind::left_paren;
    case ')': return token_kind::right_paren;
    case '@': return token_kind::at;
    default: return text[1] == '-' ? token_kind::dash_dash : token_kind::dash_greater;
  }
}

// A backslash and the byte after it are one item, as in the quoted pattern:
// before a double quote the backslash goes, before a line break (LF, or CR LF)
// both go, and any other pair, a doubled backslash included, stays as written.
void unescape_quoted(std::string_view quoted, std::string& body) {
  body.assign(quoted.data(), quoted.size());
  std::size_t out = 0;
  std::size_t i = 0;
  const std::size_t n = body.size();
  while (i < n) {
    if (body[i] != '\\' || i + 1 == n) {
      body[out++] = body[i++];
    } else if (body[i + 1] == '"') {
      body[out++] = '"';
      i += 2;
    } else if (body[i + 1] == '\n') {
      i += 2;
    } else if (body[i + 1] == '\r' && i + 2 < n && body[i + 2] == '\n') {
      i += 3;
    } else {
      body[out++] = body[i++];
      body[out++] = body[i++];
    }
  }
  body.resize(out);
}

}  // namespace

const char* token_kind_name(token_kind kind) noexcept {
  switch (kind) {
    case token_kind::strict: return "<strict>";
    case token_kind::graph: return "<graph>";
    case token_kind::digraph: return "<digraph>";
    case token_kind::node: return "<node>";
    case token_kind::edge: return "<edge>";
    case token_kind::subgraph: return "<subgraph>";
    case token_kind::left_brace: return "<left_brace>";
    case token_kind::right_brace: return "<right_brace>";
    case token_kind::semicolon: return "<semicolon>";
    case token_kind::equal: return "<equal>";
    case token_kind::left_bracket: return "<left_bracket>";
    case token_kind::right_bracket: return "<right_bracket>";
    case token_kind::comma: return "<comma>";
    case token_kind::colon: return "<colon>";
    case token_kind::dash_greater: return "<dash-greater>";
    case token_kind::dash_dash: return "<dash-dash>";
    case token_kind::plus: return "<plus>";
    case token_kind::left_paren: return "<left_paren>";
    case token_kind::right_paren: return "<right_paren>";
    case token_kind::at: return "<at>";
    case token_kind::identifier: return "<identifier>";
    case token_kind::quoted_string: return "<quoted_string>";
    case token_kind::eof: return "<eof>";
  }
  return "<invalid type>";
}

std::string render_token(const token& t) {
  std::ostringstream stream;
  stream << token_kind_name(t.kind) << " '" << t.text << "'";
  if (!stream) throw_wrapped(bad_lexical_cast(typeid(token), typeid(std::string)));
  return stream.str();
}

text_position position_of(const char* text_begin, std::size_t offset) noexcept {
  const char* const at = text_begin + offset;
  const auto lines = static_cast<std::uint64_t>(std::count(text_begin, at, '\n'));
  const char* line_start = at;
  while (line_start != text_begin && line_start[-1] != '\n') --line_start;
  return {lines + 1, static_cast<std::uint64_t>(at - line_start) + 1};
}

void throw_syntax_error(std::string message, const char* text_begin, std::size_t offset) {
  const text_position where = position_of(text_begin, offset);
  throw_wrapped(bad_graphviz_syntax(std::move(message), offset, where.line, where.column));
}

dot_tokenizer::dot_tokenizer(const char* begin, const char* end)
    : text_begin_(begin),
      cursor(starts_with_byte_order_mark(begin, end) ? begin + 3 : begin),
      space_end_(cursor),
      input_end(end),
      patterns_(token_patterns_for_global_locale()) {}

bool dot_tokenizer::search_at(const char* from, const regex& pattern, match_results& record, match_flag flags) {
  last_results_ = &record;
  return find_match(from, input_end, record, pattern, flags, from);
}

const char* dot_tokenizer::match_end() const { return last_results_->entry(-2).begin; }

const char* dot_tokenizer::token_end() {
  space_end_ = match_end();
  return last_results_->entry(1).end;
}

token dot_tokenizer::next_raw_token() {
  if (pushed_back) {
    token t = *pushed_back;
    pushed_back.reset();
    return t;
  }
  skip_space_and_comments();
  if (cursor == input_end) return token{token_kind::eof, std::string_view(), offset_of(cursor)};
  const std::uint8_t starts = patterns_->first_bytes[static_cast<unsigned char>(*cursor)];
  if ((starts & may_start_name) != 0 && search_at(cursor, patterns_->name, name_results_))
    return read_name(token_end());
  if ((starts & may_start_punctuation) != 0 &&
      search_at(cursor, patterns_->punctuation, punctuation_results_))
    return read_punctuation(token_end());
  if ((starts & may_start_number) != 0 && search_at(cursor, patterns_->number, number_results_))
    return read_number(token_end());
  if (*cursor == '"' && search_at(cursor, patterns_->quoted, quoted_results_))
    return read_quoted_string(token_end());
  if (*cursor == '<') return read_html_string();
  lexical_error(messages::invalid_character);
}

token dot_tokenizer::next_token() {
  token t = next_raw_token();
  if (t.kind != token_kind::quoted_string) return t;
  t.kind = token_kind::identifier;
  bool joining = false;
  for (;;) {
    if (!pushed_back) pushed_back = next_raw_token();
    if (pushed_back->kind != token_kind::plus) break;
    pushed_back.reset();
    const token next = next_raw_token();
    if (next.kind != token_kind::quoted_string) lexical_error(messages::quoted_string_after_plus);
    if (!joining) joined_.assign(t.text.data(), t.text.size());
    joining = true;
    joined_.append(next.text.data(), next.text.size());
  }
  if (joining) t.text = kept_texts_.keep(joined_);
  return t;
}

void dot_tokenizer::lexical_error(const char* message) const {
  std::string text = message;
  if (cursor == input_end) {
    text += messages::lexical_at_end;
  } else {
    text += messages::lexical_char_prefix;
    text += *cursor;
    text += messages::lexical_char_suffix;
  }
  throw_syntax_error(std::move(text), text_begin_, offset_of(cursor));
}

// Searching the whole run at once would leave a backtracking record per item,
// so some tens of thousands of comment lines between two tokens would exhaust
// the matcher's stack; one item per search gives the same run in bounded
// memory. The first search sees the cursor as a line start, as a search of the
// whole run would; the later ones see the byte before them, so "^" holds
// exactly where it would inside the run. The space the last token's search
// read after it is such a first item; the cursor stays at the token's end
// until here, where an error after the token is reported.
void dot_tokenizer::skip_space_and_comments() {
  match_flag flags = match_flags::none;
  if (space_end_ > cursor) {
    cursor = space_end_;
    flags = match_flags::previous_char_available;
  }
  while (cursor != input_end &&
         (patterns_->first_bytes[static_cast<unsigned char>(*cursor)] & may_start_skip) != 0 &&
         search_at(cursor, patterns_->skip, skip_results_, flags)) {
    const char* const end = match_end();
    if (end == cursor) return;
    cursor = end;
    flags = match_flags::previous_char_available;
  }
}

// The read_ functions take the end of the token matched at the cursor: every
// token pattern captures it as group 1.
token dot_tokenizer::read_name(const char* end) {
  const char* const start = cursor;
  cursor = end;
  const std::string_view name(start, static_cast<std::size_t>(end - start));
  return token{classify_name(name), name, offset_of(start)};
}

// Folding never changes a length, so a name of another length than every
// keyword is not folded at all, and a keyword of another length or first
// letter is not compared.
token_kind dot_tokenizer::classify_name(std::string_view name) const {
  constexpr std::size_t longest_keyword = 8;
  if (name.size() < 4 || name.size() > longest_keyword) return token_kind::identifier;
  char folded[longest_keyword];
  for (std::size_t k = 0; k < name.size(); ++k)
    folded[k] = patterns_->lowered[static_cast<unsigned char>(name[k])];
  const std::string_view lowered(folded, name.size());
  for (std::size_t k = 0; k < sizeof keywords / sizeof keywords[0]; ++k) {
    const std::string_view keyword = keywords[k];
    if (keyword.size() == lowered.size() && keyword[0] == lowered[0] && keyword == lowered)
      return static_cast<token_kind>(k);
  }
  return token_kind::identifier;
}

token dot_tokenizer::read_punctuation(const char* end) {
  const char* const start = cursor;
  cursor = end;
  return token{punctuation_kind(start), std::string_view(start, static_cast<std::size_t>(end - start)),
               offset_of(start)};
}

token dot_tokenizer::read_number(const char* end) {
  const char* const start = cursor;
  cursor = end;
  return token{token_kind::identifier, std::string_view(start, static_cast<std::size_t>(end - start)),
               offset_of(start)};
}

// The body is a view of the input unless unescaping changes it.
token dot_tokenizer::read_quoted_string(const char* end) {
  const char* const start = cursor;
  cursor = end;
  std::string_view body(start + 1, static_cast<std::size_t>(end - start) - 2);
  if (body.find('\\') != std::string_view::npos) {
    unescape_quoted(body, unescaped_);
    if (unescaped_ != body) body = kept_texts_.keep(unescaped_);
  }
  return token{token_kind::quoted_string, body, offset_of(start)};
}

// The cursor is on "<". When the tag pattern's match here holds another
// unquoted "<" (as in "<<b>x</b>>"), this "<" only delimits the string;
// otherwise it opens the first tag of the string.
token dot_tokenizer::read_html_string() {
  const char* const start = cursor;
  const bool tag_matched = search_at(cursor, patterns_->tag, tag_results_);
  if (tag_matched && matched_tag_holds_bracket(cursor)) return read_delimited_html_string(start);
  return read_html_from_tag(start, tag_matched);
}

dot_tokenizer::tag_kind dot_tokenizer::matched_tag_kind() const {
  const submatch& slash_before = tag_results_.entry(1);
  const submatch& slash_after = tag_results_.entry(2);
  if (slash_before.matched && slash_before.begin != slash_before.end) return tag_kind::closing;
  if (slash_after.matched && slash_after.begin != slash_after.end) return tag_kind::empty_element;
  return tag_kind::opening;
}

bool dot_tokenizer::matched_tag_holds_bracket(const char* tag_begin) const {
  char quote = 0;
  for (const char* p = tag_begin + 1; p != match_end(); ++p) {
    if (quote != 0) {
      if (*p == quote) quote = 0;
    } else if (*p == '\'' || *p == '"') {
      quote = *p;
    } else if (*p == '<') {
      return true;
    }
  }
  return false;
}

// The string runs from its first tag to where the tag depth falls to 0 or
// below. The tag pattern has been searched at the cursor already, with the
// outcome tag_matched.
token dot_tokenizer::read_html_from_tag(const char* start, bool tag_matched) {
  std::int64_t depth = 0;
  bool tag_searched = true;
  for (;;) {
    bool opened = false;
    if (*cursor != '<') {
      ++cursor;
    } else if (tag_searched ? tag_matched : search_at(cursor, patterns_->tag, tag_results_)) {
      cursor = match_end();
      switch (matched_tag_kind()) {
        case tag_kind::closing: --depth; break;
        case tag_kind::empty_element: break;
        case tag_kind::opening: ++depth; opened = true; break;
      }
    } else if (search_at(cursor, patterns_->cdata, cdata_results_)) {
      cursor = match_end();
    } else {
      lexical_error(messages::invalid_html_contents);
    }
    tag_searched = false;
    if (!opened && depth <= 0) break;
    if (cursor == input_end) lexical_error(messages::unclosed_html_string);
  }
  return token{token_kind::identifier, std::string_view(start, static_cast<std::size_t>(cursor - start)),
               offset_of(start)};
}

// The cursor is on the delimiting "<". The content is read item by item as in
// read_html_from_tag, and the string ends at the first ">" outside a tag once
// the depth is back to 0 (or below, after a stray closing tag).
token dot_tokenizer::read_delimited_html_string(const char* start) {
  std::int64_t depth = 0;
  ++cursor;
  for (;;) {
    if (cursor == input_end) lexical_error(messages::unclosed_html_string);
    if (*cursor == '>' && depth <= 0) break;
    if (*cursor != '<') {
      ++cursor;
    } else if (search_at(cursor, patterns_->tag, tag_results_)) {
      cursor = match_end();
      switch (matched_tag_kind()) {
        case tag_kind::closing: --depth; break;
        case tag_kind::empty_element: break;
        case tag_kind::opening: ++depth; break;
      }
    } else if (search_at(cursor, patterns_->cdata, cdata_results_)) {
      cursor = match_end();
    } else {
      lexical_error(messages::invalid_html_contents);
    }
  }
  ++cursor;
  return token{token_kind::identifier, std::string_view(start, static_cast<std::size_t>(cursor - start)),
               offset_of(start)};
}

}  // namespace read_graphviz_detail
}  // namespace ostrel
