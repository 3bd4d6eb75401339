// The DOT tokenizer: every token kind and its offset, the lexical errors it
// raises, the text a message quotes a token in, and what the global locale
// decides (keyword folding, byte classes, one set of patterns per locale).
#include <gtest/gtest.h>

#include <locale>
#include <string>
#include <vector>

#include "dot_tokenizer.hpp"
#include "ostrel/graph/graph_errors.hpp"
#include "support/global_locale_guard.hpp"

namespace {

using ostrel::read_graphviz_detail::dot_tokenizer;
using ostrel::read_graphviz_detail::render_token;
using ostrel::read_graphviz_detail::token;
using ostrel::read_graphviz_detail::token_kind;

// Every token up to and including eof, rendered as syntax messages quote them.
std::vector<std::string> tokens_of(const std::string& text, bool raw = false) {
  // The range is passed as two pointers rather than as a terminated string, so a zero byte inside
  // text reaches the tokenizer as input, which the "zero byte" error case depends on.
  dot_tokenizer tokenizer(text.data(), text.data() + text.size());
  std::vector<std::string> rendered;
  for (;;) {
    // The raw call gives quoted strings and plus signs as separate tokens. The other call joins
    // strings around a plus and hands them out as identifiers.
    const token t = raw ? tokenizer.next_raw_token() : tokenizer.next_token();
    rendered.push_back(render_token(t));
    // The end token is stored before this check, so each expected list has to finish with "<eof>
    // ''". The only other way out of the loop is an exception from the tokenizer, and then the
    // tokens gathered so far are lost.
    if (t.kind == token_kind::eof) return rendered;
  }
}

struct token_case {
  const char* name;
  std::string text;
  std::vector<std::string> expected;
};

// Comparing rendered strings checks the kind and text of a token but not its offset, which has a
// test of its own below.
TEST(dot_tokenizer, recognises_tokens) {
  const std::string eof = "<eof> ''";
  // Several rows pin down where a token stops. "1.2.3" gives "1.2" and then ".3", because a
  // numeral takes one point only, and "9x" splits where the digits end. Inside quotes only an
  // escaped quote loses its backslash. Backslashes are read in pairs, so two of them before a line
  // feed keep the line feed, while a single one removes it along with itself. In HTML a ">" within
  // a quoted attribute value or CDATA does not close anything, and the outer angle brackets stay
  // in the token text.
  const token_case cases[] = {
      {"empty", "", {eof}},
      {"only space and comments", " \t\n// line\n/* block\n */ \\\n# hash\n", {eof}},
      {"keywords any case", "GRAPH Graph graph strict DiGraph NODE edge SubGraph",
       {"<graph> 'GRAPH'", "<graph> 'Graph'", "<graph> 'graph'", "<strict> 'strict'", "<digraph> 'DiGraph'",
        "<node> 'NODE'", "<edge> 'edge'", "<subgraph> 'SubGraph'", eof}},
      {"names are whole word runs", "graph1 _node nodes",
       {"<identifier> 'graph1'", "<identifier> '_node'", "<identifier> 'nodes'", eof}},
      {"punctuation", "{}[];=,:+()@->--",
       {"<left_brace> '{'", "<right_brace> '}'", "<left_bracket> '['", "<right_bracket> ']'", "<semicolon> ';'",
        "<equal> '='", "<comma> ','", "<colon> ':'", "<plus> '+'", "<left_paren> '('", "<right_paren> ')'",
        "<at> '@'", "<dash-greater> '->'", "<dash-dash> '--'", eof}},
      {"numerals", "-1.5 .5 5. -.5 1.2.3 9x",
       {"<identifier> '-1.5'", "<identifier> '.5'", "<identifier> '5.'", "<identifier> '-.5'",
        "<identifier> '1.2'", "<identifier> '.3'", "<identifier> '9'", "<identifier> 'x'", eof}},
      {"quoted strings become identifiers", "\"graph\" \"\" \"a b\"",
       {"<identifier> 'graph'", "<identifier> ''", "<identifier> 'a b'", eof}},
      {"escaped quote", "\"a\\\"b\"", {"<identifier> 'a\"b'", eof}},
      {"other escapes stay", "\"a\\nb\\\\c\"", {"<identifier> 'a\\nb\\\\c'", eof}},
      {"doubled backslash before line feed keeps it", "\"a\\\\\nb\"", {"<identifier> 'a\\\\\nb'", eof}},
      {"line continuations removed", "\"ab\\\ncd\\\r\nef\"", {"<identifier> 'abcdef'", eof}},
      {"joined with plus", "\"ab\" /* c */ + // d\n \"cd\" + \"e\"", {"<identifier> 'abcde'", eof}},
      {"token after a string is kept", "\"ab\" x", {"<identifier> 'ab'", "<identifier> 'x'", eof}},
      {"hash right after a token", "a# rest\nb", {"<identifier> 'a'", "<identifier> 'b'", eof}},
      {"hash at a line start", "a\n# rest\nb", {"<identifier> 'a'", "<identifier> 'b'", eof}},
      {"byte order mark", "\xEF\xBB\xBFgraph", {"<graph> 'graph'", eof}},
      {"utf-8 names", "Z\xC3\xBCrich -> \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0",
       {"<identifier> 'Z\xC3\xBCrich'", "<dash-greater> '->'",
        "<identifier> '\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0'", eof}},
      {"html element", "<b>bold</b>", {"<identifier> '<b>bold</b>'", eof}},
      {"html empty element", "<br/>", {"<identifier> '<br/>'", eof}},
      {"html cdata", "<![CDATA[a<b]]>", {"<identifier> '<![CDATA[a<b]]>'", eof}},
      {"html nested", "<a><b x='>'>c</b></a>;", {"<identifier> '<a><b x='>'>c</b></a>'", "<semicolon> ';'", eof}},
      {"html label in the delimited form", "<<b>x</b>>", {"<identifier> '<<b>x</b>>'", eof}},
      {"html table in the delimited form",
       "<<TABLE BORDER=\"0\"><TR><TD>a > b</TD></TR></TABLE>> ]",
       {"<identifier> '<<TABLE BORDER=\"0\"><TR><TD>a > b</TD></TR></TABLE>>'", "<right_bracket> ']'", eof}},
      {"delimited form with text and cdata", "< x<br/><![CDATA[>]]> >",
       {"<identifier> '< x<br/><![CDATA[>]]> >'", eof}},
  };
  for (const token_case& c : cases) {
    // The trace adds the row's name to a failure message. EXPECT_EQ does not leave the loop, so
    // one bad row does not hide the ones after it.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tokens_of(c.text), c.expected);
  }
}

TEST(dot_tokenizer, raw_tokens_keep_strings_apart) {
  // The quotes are already stripped from raw strings, so only the kind tells a quoted "a" from a
  // bare one.
  const std::vector<std::string> expected = {"<quoted_string> 'a'", "<plus> '+'", "<quoted_string> 'b'", "<eof> ''"};
  EXPECT_EQ(tokens_of("\"a\" + \"b\"", true), expected);
}

TEST(dot_tokenizer, token_offsets_point_at_first_byte) {
  // The byte order mark fills offsets 0 to 2 and a space offset 3, so "a" is at 4. The string
  // counts from its opening quote at 9, not from the "b" at 10, and the end token sits at 19, the
  // size of the text.
  const std::string text = "\xEF\xBB\xBF a -> \"b\"\n  <i/>";
  dot_tokenizer tokenizer(text.data(), text.data() + text.size());
  std::vector<std::size_t> offsets;
  for (token t = tokenizer.next_token();; t = tokenizer.next_token()) {
    offsets.push_back(t.offset);
    // The test comes after the push so that the offset of the end token is recorded too.
    if (t.kind == token_kind::eof) break;
  }
  EXPECT_EQ(offsets, (std::vector<std::size_t>{4, 6, 9, 15, 19}));
}

struct lexical_case {
  const char* name;
  std::string text;
  std::string message;
  std::uint64_t offset;
  std::uint64_t line;
  std::uint64_t column;
};

TEST(dot_tokenizer, reports_lexical_errors) {
  // The reported position depends on the error. An unclosed comment or quote is reported where it
  // opens, unclosed HTML at the end of input. A bare name after a plus is reported just behind
  // that name: in "\"a\" + b c" the name is byte 6 and the error is at 7. A hash is an error after
  // a space or a block comment, though it starts a comment right after a token or at a line start.
  // The zero byte row passes lengths, since a plain literal would be cut at the zero; 31 is the
  // message length with that byte counted.
  const lexical_case cases[] = {
      {"lone point", "a .", "Invalid character (char is '.')", 2, 1, 3},
      {"hash after space", "a # rest", "Invalid character (char is '#')", 2, 1, 3},
      {"hash after a block comment", "a /* c */# rest", "Invalid character (char is '#')", 9, 1, 10},
      {"lone minus", "\n -", "Invalid character (char is '-')", 2, 2, 2},
      {"arrow after dashes", "-->", "Invalid character (char is '>')", 2, 1, 3},
      {"unclosed block comment", "a /* b", "Invalid character (char is '/')", 2, 1, 3},
      {"unclosed quote", "x \"ab", "Invalid character (char is '\"')", 2, 1, 3},
      {"zero byte", std::string("a\0b", 3), std::string("Invalid character (char is '\0')", 31), 1, 1, 2},
      {"backslash before cr lf outside a string", "a\\\r\nb", "Invalid character (char is '\\')", 1, 1, 2},
      {"bare name after plus", "\"a\" + b c", "Must have quoted string after string concatenation (char is ' ')",
       7, 1, 8},
      {"bare name after plus, then a line break", "\"a\" + b\n\n c",
       "Must have quoted string after string concatenation (char is '\n')", 7, 1, 8},
      {"point after the space behind a token", "ab \n  .", "Invalid character (char is '.')", 6, 2, 3},
      {"hash after a token, a line break and space", "a\n # rest", "Invalid character (char is '#')", 3, 2, 2},
      {"plus at end", "\"a\" +", "Must have quoted string after string concatenation (at end of input)", 5, 1, 6},
      {"unclosed html", "<b>x", "Unclosed HTML string (at end of input)", 4, 1, 5},
      {"unclosed delimited html", "<<b>x</b>", "Unclosed HTML string (at end of input)", 9, 1, 10},
      {"html comment", "<b><!-- c --></b>", "Invalid contents in HTML string (char is '<')", 3, 1, 4},
      {"html comment in delimited form", "\n<<b><!-- c --></b>>",
       "Invalid contents in HTML string (char is '<')", 5, 2, 5},
  };
  for (const lexical_case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      tokens_of(c.text);
      // Reached only when the whole text was tokenized without an exception. It records a failure
      // and lets the remaining rows run.
      ADD_FAILURE() << "no error";
    } catch (const ostrel::bad_graphviz_syntax& error) {
      EXPECT_EQ(error.message(), c.message);
      EXPECT_EQ(error.offset(), c.offset);
      EXPECT_EQ(error.line(), c.line);
      EXPECT_EQ(error.column(), c.column);
    }
  }
}

TEST(dot_tokenizer, renders_every_kind) {
  EXPECT_EQ(render_token(token{token_kind::identifier, "a", 0}), "<identifier> 'a'");
  EXPECT_EQ(render_token(token{token_kind::dash_dash, "--", 0}), "<dash-dash> '--'");
  EXPECT_EQ(render_token(token{token_kind::eof, "", 0}), "<eof> ''");
  // The casts make kind values from a positive and a negative number that have no name of their
  // own. Rendering has to give the fallback name and still quote the text.
  EXPECT_EQ(render_token(token{static_cast<token_kind>(23), "x", 0}), "<invalid type> 'x'");
  EXPECT_EQ(render_token(token{static_cast<token_kind>(-1), "", 0}), "<invalid type> ''");
}

// A ctype facet that also folds the byte 0xCB to "e", to show that keyword
// folding goes through the global locale rather than ASCII rules.
class odd_folding : public std::ctype<char> {
 protected:
  char do_tolower(char c) const override { return c == '\xCB' ? 'e' : std::ctype<char>::do_tolower(c); }
  // Both overloads are overridden because callers may fold one character or a whole range, and the
  // base range version need not call the single-character one. The two must agree, so this one
  // folds through the other.
  const char* do_tolower(char* low, const char* high) const override {
    for (; low != high; ++low) *low = do_tolower(*low);
    return high;
  }
};

TEST(dot_tokenizer, folds_keywords_through_the_global_locale) {
  ostrel_test::global_locale_guard guard;
  // The literal is split because "d" and "e" are hex digits and would otherwise be read as part of
  // the escape.
  const std::string text = "\xCB" "dge";
  EXPECT_EQ(tokens_of(text).front(), "<identifier> '" + text + "'");
  // The locale takes ownership of the facet, which therefore must not be deleted here. The class
  // inherits the id of std::ctype<char>, so it replaces that facet in the new locale.
  std::locale::global(std::locale(std::locale::classic(), new odd_folding));
  EXPECT_EQ(tokens_of(text).front(), "<edge> '" + text + "'");
  // Going back to the classic locale shows that the folding seen a moment ago does not stick.
  std::locale::global(std::locale::classic());
  EXPECT_EQ(tokens_of(text).front(), "<identifier> '" + text + "'");
}

// Folds one chosen byte to "e" on top of the classic folding.
class folding_one_byte : public std::ctype<char> {
 public:
  explicit folding_one_byte(char folded) : folded_(folded) {}

 protected:
  char do_tolower(char c) const override { return c == folded_ ? 'e' : std::ctype<char>::do_tolower(c); }
  const char* do_tolower(char* low, const char* high) const override {
    for (; low != high; ++low) *low = do_tolower(*low);
    return high;
  }

 private:
  char folded_;
};

// The tokenizer keeps its compiled patterns per global locale: each of more
// locales than it keeps at once, visited twice in turn, folds by its own facet
// and by no other locale's.
TEST(dot_tokenizer, keeps_the_patterns_of_each_global_locale_apart) {
  ostrel_test::global_locale_guard guard;
  const char folded_bytes[] = {'\xC0', '\xC1', '\xC2', '\xC3', '\xC4', '\xC5', '\xC6', '\xC7'};
  std::vector<std::locale> locales;
  // Locales built from a facet have no name, so a name cannot tell these eight apart. The vector
  // keeps them alive, and with them their facets, through both rounds.
  for (char byte : folded_bytes) locales.emplace_back(std::locale::classic(), new folding_one_byte(byte));
  for (int round = 0; round < 2; ++round) {
    for (std::size_t k = 0; k < locales.size(); ++k) {
      std::locale::global(locales[k]);
      // Each locale is tried with all eight bytes. With k at 2, only "\xC2" followed by "dge" is
      // the keyword, and the other seven texts stay identifiers.
      for (std::size_t other = 0; other < locales.size(); ++other) {
        const std::string text = std::string(1, folded_bytes[other]) + "dge";
        const std::string expected = other == k ? "<edge> '" + text + "'" : "<identifier> '" + text + "'";
        EXPECT_EQ(tokens_of(text).front(), expected) << "locale " << k << ", round " << round;
      }
    }
  }
}

// A ctype facet with unusual classes: "$" and "=" letters, "%" and "." digits,
// "~" and "x" white space.
class odd_classes : public std::ctype<char> {
 public:
  // The base class keeps the pointer to the table and by default does not delete it, which suits a
  // static array. The function is static because it runs before the base is constructed.
  odd_classes() : std::ctype<char>(table()) {}

 private:
  static const mask* table() {
    static mask classes[table_size];
    std::copy(classic_table(), classic_table() + table_size, classes);
    // Assigning a mask replaces the classic classes instead of adding to them, so "=" and "." are
    // no longer punctuation here and "x" is no longer a letter.
    classes[static_cast<unsigned char>('$')] = alpha | print;
    classes[static_cast<unsigned char>('=')] = alpha | print;
    classes[static_cast<unsigned char>('%')] = digit | print;
    classes[static_cast<unsigned char>('.')] = digit | print;
    classes[static_cast<unsigned char>('~')] = space;
    classes[static_cast<unsigned char>('x')] = space;
    return classes;
  }
};

// Names, numerals and white space take the classes of the global locale, as
// the patterns' classes do; the tokens below are what the patterns' own
// searches give under such a locale.
TEST(dot_tokenizer, classifies_bytes_by_the_global_locale) {
  ostrel_test::global_locale_guard guard;
  const std::string text = "a$b %5 ~c~ xd -1. .. -.5x .-- e =f";
  EXPECT_THROW(tokens_of(text), ostrel::bad_graphviz_syntax);  // "$" is no name byte under the classic locale
  std::locale::global(std::locale(std::locale::classic(), new odd_classes));
  // With "." as a digit, ".." is one numeral and a lone "." is a token, not the error it is under
  // the classic locale. The "x" in "xd" and "-.5x" is skipped as space, and "=f" is one name
  // because "=" now counts as a letter.
  const std::vector<std::string> expected = {"<identifier> 'a$b'", "<identifier> '%5'", "<identifier> 'c'",
                                             "<identifier> 'd'",   "<identifier> '-1.'", "<identifier> '..'",
                                             "<identifier> '-.5'", "<identifier> '.'",   "<dash-dash> '--'", "<identifier> 'e'",
                                             "<identifier> '=f'",  "<eof> ''"};
  EXPECT_EQ(tokens_of(text), expected);
}

}  // namespace
