// Random patterns under random option sets, and every short pattern over an
// alphabet of syntax characters: each compilation either yields a well-formed
// program or a regex_error, never a crash or another exception. Run it under
// the sanitizers to make "never a crash" mean something.
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ostrel/regex.hpp"
#include "regex/support/program_dump.hpp"

namespace {

namespace rd = ostrel::re_detail;

// Pattern syntax is drawn far more often than plain bytes, so that the
// constructs meet each other, not only the error paths for stray bytes.
const std::string syntax_pieces[] = {
    "(",  ")",   "(?", "(*",  "[",  "]",  "[^", "[:", ":]", "[=", "=]", "[.", ".]", "{", "}", "{2,3}", ",",
    "|",  "*",   "+",  "?",   "^",  "$",  ".",  "\\", "\\1", "\\g", "\\k", "\\x", "\\Q", "\\E", "\\p", "-",
    "<",  ">",   "'",  "=",   "!",  "#",  "i",  "x",  "R",  "P",  "&",  "0",  "9",  "a",  "b",  "\n", " ",
    "alpha", "DEFINE", "ACCEPT", "\\R", "\\K", "\\N{", "\\c", "\\d", "\\w", "\\s", "\\b", "-1", "+1",
};

std::string random_pattern(std::mt19937& random) {
  std::uniform_int_distribution<int> length(0, 24);
  std::uniform_int_distribution<std::size_t> piece(0, sizeof syntax_pieces / sizeof syntax_pieces[0] - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> coin(0, 9);
  std::string text;
  for (int n = length(random); n > 0; --n) {
    if (coin(random) == 0) {
      text += static_cast<char>(byte(random));
    } else {
      text += syntax_pieces[piece(random)];
    }
  }
  return text;
}

// Any combination of the defined bits, the invalid family included; never_match
// is left out because the parser ignores it.
ostrel::syntax_option random_flags(std::mt19937& random) {
  const ostrel::syntax_option defined = 0x3 | 0x100 | 0x200 | 0x400 | 0x800 | 0x1000 | 0x2000 | 0x10000 |
                                        0x20000 | 0x40000 | 0x100000 | 0x200000 | 0x400000 | 0x800000 | 0x1000000;
  std::uniform_int_distribution<std::uint32_t> bits;
  return bits(random) & defined;
}

// Every link of a finished program leads to a state of its chain.
void expect_well_formed(const rd::regex_pattern& pattern) {
  const std::vector<const rd::state*> chain = ostrel_test::program_chain(pattern);
  ASSERT_FALSE(chain.empty());
  EXPECT_EQ(chain.back()->kind, rd::state_kind::program_end);
  const std::set<const rd::state*> states(chain.begin(), chain.end());
  for (const rd::state* s : chain) {
    if (s->kind == rd::state_kind::jump || s->kind == rd::state_kind::branch || rd::is_repeat_kind(s->kind)) {
      EXPECT_EQ(states.count(rd::as<rd::jump_state>(s)->target.pointer), 1u)
          << ostrel_test::state_kind_name(s->kind);
    }
    if (s->kind == rd::state_kind::recurse_call) {
      const rd::state* target = rd::as<rd::recurse_call_state>(s)->target.pointer;
      ASSERT_EQ(states.count(target), 1u);
      EXPECT_EQ(target->kind, rd::state_kind::group_open);
    }
  }
}

TEST(parse_fuzz, compiles_random_patterns_or_reports_regex_error) {
  std::mt19937 random(20261222);
  int compiled = 0;
  int rejected = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::string text = random_pattern(random);
    const ostrel::syntax_option flags = random_flags(random);
    SCOPED_TRACE(::testing::Message() << "pattern \"" << text << "\", flags " << flags);
    try {
      const ostrel::regex pattern(text, flags);
      ASSERT_FALSE(pattern.empty());
      if (pattern.status() == 0) {
        expect_well_formed(*pattern.pattern());
        ++compiled;
      } else {
        EXPECT_NE(flags & ostrel::syntax_options::report_without_throwing, 0u);
        ++rejected;
      }
    } catch (const ostrel::regex_error& e) {
      EXPECT_EQ(std::string(e.what()).find("Internal logic failed"), std::string::npos);
      ++rejected;
    }
  }
  // Both outcomes are common, so the sweep reaches the programs as well as the errors.
  EXPECT_GT(compiled, 1000);
  EXPECT_GT(rejected, 1000);
}

// Compiles text under flags and checks the outcome; false when it was rejected.
bool compiles_well_formed(const std::string& text, ostrel::syntax_option flags) {
  try {
    const ostrel::regex pattern(text, flags);
    expect_well_formed(*pattern.pattern());
    return true;
  } catch (const ostrel::regex_error& e) {
    EXPECT_EQ(std::string(e.what()).find("Internal logic failed"), std::string::npos) << text;
    return false;
  }
}

TEST(parse_fuzz, compiles_every_short_pattern_or_reports_regex_error) {
  const std::string alphabet = "()[]{}|*+?\\^$.-:=!<>#a1,'PRk";
  namespace so = ostrel::syntax_options;
  const ostrel::syntax_option option_sets[] = {
      0, so::ignore_case | so::ignore_pattern_whitespace, so::disable_perl_extensions, so::basic,
      so::basic | so::dot_matches_newline, so::literal};
  std::vector<std::string> patterns = {""};
  for (std::size_t length = 1, begin = 0; length <= 3; ++length) {
    const std::size_t end = patterns.size();
    for (std::size_t i = begin; i < end; ++i) {
      for (char c : alphabet) patterns.push_back(patterns[i] + c);
    }
    begin = end;
  }
  for (ostrel::syntax_option flags : option_sets) {
    int compiled = 0;
    for (const std::string& text : patterns) {
      SCOPED_TRACE(::testing::Message() << "pattern \"" << text << "\", flags " << flags);
      compiled += compiles_well_formed(text, flags) ? 1 : 0;
    }
    // Plain text takes everything; the others refuse a good share.
    if (flags == so::literal) {
      EXPECT_EQ(compiled, static_cast<int>(patterns.size()) - 1);
    } else {
      EXPECT_LT(compiled, static_cast<int>(patterns.size()));
    }
  }
}

}  // namespace
