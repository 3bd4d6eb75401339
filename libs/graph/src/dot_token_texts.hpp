// The seven pattern texts the DOT tokenizer is built on, in its order: what
// lies between tokens (one item of it), name, punctuation, number, quoted
// string, HTML tag, CDATA section. The tokenizer compiles the name,
// punctuation, number and quoted-string texts with the white space after the
// token appended (dot_tokenizer.cpp). Private to the library; shared with the
// tests that pin their programs (tests/regex/) and the compile benchmark
// (bench/regex_compile/), so that all three read the same texts.
#ifndef OSTREL_LIBS_GRAPH_SRC_DOT_TOKEN_TEXTS_HPP
#define OSTREL_LIBS_GRAPH_SRC_DOT_TOKEN_TEXTS_HPP

#include <cstddef>

namespace ostrel {
namespace read_graphviz_detail {

// One item of what lies between tokens: white space, a "//" comment (its line
// break is left to the white-space branch), a block comment, a "#" line at a
// line start, a backslash before a line feed. A run of them is this item
// repeated; the tokenizer searches one item at a time (see
// skip_space_and_comments).
inline constexpr const char* skip_item_text = R"re(\A(?:)re"
                                              R"re((?:\s+))re"
                                              "|"
                                              R"re((?://.*?$))re"
                                              "|"
                                              R"re((?:/\*.*?\*/))re"
                                              "|"
                                              R"re((?:^#.*?$))re"
                                              "|"
                                              R"re((?:[\\][\n]))re"
                                              ")";

// Bytes 0x80 to 0xFF are letters of a name under every locale, so that UTF-8
// names read unquoted; everything else follows the locale's classification.
inline constexpr const char* name_text = R"re(\A([[:alpha:]_\x80-\xFF](?:[\w\x80-\xFF]*)))re";
inline constexpr const char* punctuation_text = R"re(\A([][{};=,:+()@]|[-][>-]))re";
inline constexpr const char* number_text = R"re(\A([-]?(?:(?:\.\d+)|(?:\d+(?:\.\d*)?))))re";
inline constexpr const char* quoted_text = R"re(\A("(?:[^"\\]|(?:[\\].))*"))re";
inline constexpr const char* tag_text = R"re(\A<(/?)(?:[^!?'"]|(?:'[^']*?')|(?:"[^"]*?"))*?(/?)>)re";
inline constexpr const char* cdata_text = R"re(\A\Q<![CDATA[\E.*?\Q]]>\E)re";

inline constexpr const char* dot_token_patterns[] = {skip_item_text, name_text, punctuation_text, number_text,
                                                     quoted_text,    tag_text,  cdata_text};
inline constexpr std::size_t dot_token_pattern_count =
    sizeof dot_token_patterns / sizeof dot_token_patterns[0];

}  // namespace read_graphviz_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_DOT_TOKEN_TEXTS_HPP
