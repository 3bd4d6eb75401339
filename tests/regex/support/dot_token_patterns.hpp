// TEST-ONLY: the seven pattern texts the DOT tokenizer is built on
// (libs/graph/src/dot_tokenizer.cpp; it compiles the name, punctuation, number
// and quoted-string texts with the white space after the token appended),
// kept in one place for the parser test that pins their programs
// (tests/regex/parse/parse_program_test.cpp), the compile benchmark that times
// them (bench/regex_compile/) and the token search benchmark (bench/peers/).
// They are copies, since the tokenizer keeps its texts private; the parser test
// checks each against the tokenizer's source, so a change there shows here.
#ifndef OSTREL_TESTS_REGEX_SUPPORT_DOT_TOKEN_PATTERNS_HPP
#define OSTREL_TESTS_REGEX_SUPPORT_DOT_TOKEN_PATTERNS_HPP

#include <cstddef>

namespace ostrel_test {

// In the tokenizer's order: what lies between tokens, name, punctuation,
// number, quoted string, HTML tag, CDATA section.
constexpr const char* dot_token_patterns[] = {
    R"re(\A(?:(?:\s+)|(?://.*?$)|(?:/\*.*?\*/)|(?:^#.*?$)|(?:[\\][\n])))re",
    R"re(\A([[:alpha:]_\x80-\xFF](?:[\w\x80-\xFF]*)))re",
    R"re(\A([][{};=,:+()@]|[-][>-]))re",
    R"re(\A([-]?(?:(?:\.\d+)|(?:\d+(?:\.\d*)?))))re",
    R"re(\A("(?:[^"\\]|(?:[\\].))*"))re",
    R"re(\A<(/?)(?:[^!?'"]|(?:'[^']*?')|(?:"[^"]*?"))*?(/?)>)re",
    R"re(\A\Q<![CDATA[\E.*?\Q]]>\E)re",
};

constexpr std::size_t dot_token_pattern_count = sizeof dot_token_patterns / sizeof dot_token_patterns[0];

}  // namespace ostrel_test

#endif  // OSTREL_TESTS_REGEX_SUPPORT_DOT_TOKEN_PATTERNS_HPP
