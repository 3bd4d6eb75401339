// What finish_program leaves in patterns compiled from text: start maps,
// can-be-empty, start kinds, leading repeats, look-behind widths, and the
// builder's errors; hostile patterns that must compile in bounded time and stack.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "error_codes.hpp"
#include "ostrel/regex.hpp"
#include "traits/traits_cache.hpp"
#include "regex/support/program_dump.hpp"

namespace {

namespace ec = ostrel::re_detail::error_codes;

namespace rd = ostrel::re_detail;
namespace so = ostrel::syntax_options;
using ostrel_test::describe_map;
using ostrel_test::program_chain;

// The reference points into the pattern that the handle owns, so the handle has to outlive it. A
// temporary handle is fine only while the whole expression is still being evaluated.
const rd::regex_pattern& compiled(const ostrel::regex& re) { return *re.pattern(); }

// The width of the first look_behind_step, or -2 when there is none.
std::int32_t first_look_behind_width(const rd::regex_pattern& pattern) {
  for (const rd::state* s : program_chain(pattern)) {
    if (s->kind == rd::state_kind::look_behind_step) return rd::as<rd::look_behind_step_state>(s)->width;
  }
  // Zero cannot stand for "none", because an empty look-behind such as (?<=) has a real width of
  // 0.
  return -2;
}

// Scans the flag on each repeat state. The table test compares the answer with the pattern's own
// has_leading_repeat, so the two records cannot drift apart unnoticed.
bool has_leading_repeat(const rd::regex_pattern& pattern) {
  for (const rd::state* s : program_chain(pattern)) {
    // The kind test has to come first: leading exists only in repeat states, and the cast is meant
    // for those alone.
    if (rd::is_repeat_kind(s->kind) && rd::as<rd::repeat_state>(s)->leading) return true;
  }
  return false;
}

struct start_case {
  const char* pattern;
  ostrel::syntax_option flags;
  // As describe_map prints it for bits 1 and 2 together, so a character counts if either path can
  // start with it. For a*b that is "ab": a enters the loop, b follows when the loop is skipped.
  const char* first_map;
  // Nonzero means "may be empty", not "is empty": [a-c]+ needs a character and still reports 3,
  // because its repeat also contributes the path that leaves the loop.
  std::uint32_t can_be_empty;
  // As the rows show: 0 for no special start, 1 for \<, 2 for ^, 3 for \A and 4 for \G. With
  // anchors_match_text_ends, ^ moves from 2 to 3.
  std::uint32_t start_kind;
  bool leading;
};

TEST(compiled_program, start_maps_kinds_and_leading_repeats) {
  // Map and can-be-empty have to be read together. \z has the map "none" because no character can
  // begin it, so only its can-be-empty value of 3 leaves room for the match at the end of the
  // text.
  const start_case cases[] = {
      {"abc", 0, "a", 0, 0, false},
      {"^abc", 0, "a", 0, 2, false},
      {"\\Aabc", 0, "a", 0, 3, false},
      {"\\Gabc", 0, "a", 0, 4, false},
      {"(?:^a)", 0, "a", 0, 2, false},
      {"\\<a", 0, "a", 0, 1, false},
      {"^abc", so::anchors_match_text_ends, "a", 0, 3, false},
      {"a*b", 0, "ab", 0, 0, true},
      {"a*(b)\\1", 0, "ab", 0, 0, false},
      {"x*", 0, "all", 3, 0, true},
      {"[a-c]+", 0, "all", 3, 0, true},
      {"[a-c]+d", 0, "a-d", 0, 0, true},  // a computed repeat gives both its paths
      {".*", 0, "all", 3, 0, true},
      {"(ab)*c", 0, "ac", 0, 0, false},
      {"\\d+x", 0, "0-9x", 0, 0, true},
      {"^\\s*x", 0, "\\x09-\\x0d\\x20x", 0, 2, true},
      {"(?i)abc", 0, "Aa", 0, 0, false},
      {"abc", so::ignore_case, "Aa", 0, 0, false},
      {"a|b|c", 0, "a-c", 0, 0, false},
      {"(?:a|bc|)d", 0, "abd", 0, 0, false},
      {"[^a]", 0, "\\x00-`b-\\xff", 0, 0, false},
      {"\\bfoo", 0, "f", 0, 0, false},
      {"\\Xa", 0, "all", 0, 0, false},
      {"(?=x)y", 0, "all", 3, 0, false},
      {"(?>a)b", 0, "a", 0, 0, false},
      {"a++b", 0, "all", 3, 0, true},  // the atomic close marks everything
      {"$", 0, "\\x0a\\x0c\\x0d\\x85", 3, 0, false},
      {"\\z", 0, "none", 3, 0, false},
      {"a?", 0, "all", 3, 0, true},
      {"\\w+\\>", 0, "all", 3, 0, true},
  };
  for (const start_case& c : cases) {
    SCOPED_TRACE(c.pattern);
    const ostrel::regex re(c.pattern, c.flags);
    const rd::regex_pattern& p = compiled(re);
    EXPECT_EQ(describe_map(p.first_map, 3), c.first_map);
    EXPECT_EQ(p.can_be_empty, c.can_be_empty);
    EXPECT_EQ(p.start_kind, c.start_kind);
    EXPECT_EQ(has_leading_repeat(p), c.leading);
    // The flag kept on the pattern must agree with the scan of its states just above.
    EXPECT_EQ(p.has_leading_repeat, c.leading);
  }
}

// The kind each pattern's first repeat ends up with.
TEST(compiled_program, single_state_repeats_are_specialised) {
  const struct {
    const char* pattern;
    // Specialised kinds appear where the body is one state that takes a single character, whatever
    // the bounds: \w{2,5} qualifies. A group, an alternation, \X, a back reference or a set
    // holding the two-character element "ch" keeps the generic kind, and so does (?:a|b)*,
    // although each of its alternatives is one character long.
    rd::state_kind kind;
  } cases[] = {
      {"a*", rd::state_kind::repeat_literal_char},  {"[a-c]+", rd::state_kind::repeat_byte_set},
      {".*", rd::state_kind::repeat_any_char},      {"\\w{2,5}", rd::state_kind::repeat_byte_set},
      {"(ab)*", rd::state_kind::repeat},            {"(?:ab)*", rd::state_kind::repeat},
      {"[[.ch.]a]*", rd::state_kind::repeat},       {"(?:a|b)*", rd::state_kind::repeat},
      {"\\X*", rd::state_kind::repeat},             {"\\1*(a)", rd::state_kind::repeat},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    // Without throwing, a row that fails to compile shows up as a wrong status under its trace
    // instead of as an exception leaving the test.
    const ostrel::regex re(c.pattern, so::report_without_throwing);
    ASSERT_EQ(re.status(), ec::ok);
    const rd::state* first_repeat = nullptr;
    for (const rd::state* s : program_chain(compiled(re))) {
      if (rd::is_repeat_kind(s->kind)) {
        first_repeat = s;
        break;
      }
    }
    // Stops the test before the dereference below if the chain held no repeat at all.
    ASSERT_NE(first_repeat, nullptr);
    EXPECT_EQ(first_repeat->kind, c.kind);
  }
}

// Start maps and leading flags only let a search skip starts and paths that
// cannot match: patterns whose maps are easy to get too narrow still find these.
TEST(compiled_program, start_maps_keep_every_possible_start) {
  const struct {
    const char* pattern;
    const char* subject;
    // Offsets into the subject, with end one past the last character. \<b in "ab b" gives 3 and 4:
    // the b at offset 1 is inside a word, so the search has to move on to the one after the space.
    // Equal offsets mean an empty match, as for $ just before the newline of "x\n".
    std::size_t begin, end;  // the whole match
  } cases[] = {
      {"\\Xa", "xa", 0, 2},          {"(?<=a)b", "ab", 1, 2},    {"a++b", "caab", 1, 4},
      {"\\w+\\>", "  foo bar", 2, 5}, {"$", "x\n", 1, 1},         {"(?:a|bc|)d", "xbcd", 1, 4},
      {"(?i)abc", "xABC", 1, 4},      {"x*", "", 0, 0},           {"\\<b", "ab b", 3, 4},
      {"a*b", "aaac aab", 5, 8},      {"[[:digit:]]+x", "12 3x", 3, 5},
      // (*THEN) gives up the alternatives pushed since the last one, so even a
      // start map that only lets a branch push fewer alternatives changes this.
      {"(?:a|b+)(*THEN)x++|", "a \nx", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " in \"" + c.subject + "\"");
    const ostrel::regex re(c.pattern);
    // The match entries are pointers into this string, so it must stay alive and unchanged until
    // the offsets below have been worked out.
    const std::string subject = c.subject;
    ostrel::match_results results;
    ASSERT_TRUE(ostrel::find_match(subject.data(), subject.data() + subject.size(), results, re, ostrel::match_flags::none,
                                   subject.data()));
    EXPECT_EQ(static_cast<std::size_t>(results.entry(0).begin - subject.data()), c.begin);
    EXPECT_EQ(static_cast<std::size_t>(results.entry(0).end - subject.data()), c.end);
  }
}

TEST(compiled_program, look_behind_widths) {
  const struct {
    const char* pattern;
    // The number of characters the assertion steps back. For a.[bc] it is 1 + 1 + 1 = 3; the
    // look-ahead in (?=xyz)ab and the \b in \bab consume nothing and add 0, which leaves 2 for
    // each.
    std::int32_t width;
  } cases[] = {
      {"(?<=ab)c", 2},       {"(?<=a{2})c", 2},      {"(?<=a|b)c", 1},        {"(?<!\\d{3})x", 3},
      {"(?<=a.[bc])d", 3},   {"(?<=(?:ab|cd))e", 2}, {"(?<=(?=xyz)ab)c", 2},  {"(?<=\\bab)c", 2},
      {"(?<=(a)(b))c", 2},   {"(?<=(?>ab))c", 2},    {"(?<=)a", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    const ostrel::regex re(c.pattern);
    EXPECT_EQ(first_look_behind_width(compiled(re)), c.width);
  }
}

TEST(compiled_program, builder_errors) {
  // Raised when no single width fits the body: alternatives of 1 and 2 characters, an open or
  // ranged repeat, or a back reference or \X, whose length is known only while matching.
  const char* const lookbehind = "Invalid lookbehind assertion encountered in the regular expression.";
  const char* const recursion = "Encountered a forward reference to a recursive sub-expression that does not exist.";
  const struct {
    const char* pattern;
    // Null means the pattern must compile. Those rows hold calls that can end: a(?R)?b may skip
    // its call, and group 1 of (a|(?1)b)(?1) has the alternative a, which calls nothing.
    const char* message;
  } cases[] = {
      {"(?<=a|bc)c", lookbehind},
      {"(?<=a+)c", lookbehind},
      {"(?<=a{1,2})c", lookbehind},
      {"(a)(?<=\\1)", lookbehind},
      {"(?<=\\X)a", lookbehind},
      {"(?2)(a)", recursion},
      {"(?&missing)", recursion},
      {"(?R)", "Encountered an infinite recursion."},
      {"(a|(?1)b)(?1)", nullptr},
      {"(?1)(a)", nullptr},
      {"a(?R)?b", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    if (c.message == nullptr) {
      EXPECT_NO_THROW(ostrel::regex{c.pattern});
      continue;
    }
    try {
      const ostrel::regex re(c.pattern);
      ADD_FAILURE() << "compiled";
    } catch (const ostrel::regex_error& e) {
      EXPECT_STREQ(e.what(), c.message);
      EXPECT_EQ(e.code(), ec::bad_pattern);
      // The position stays 0 wherever the fault lies: in (a)(?<=\1) the assertion begins at offset
      // 3.
      EXPECT_EQ(e.position(), 0);
    }
    // Compiles the same pattern again in the mode that records errors. The handle then still has a
    // pattern to inspect, with the error in its status and its text cleared, pointer and length
    // alike.
    const ostrel::regex kept(c.pattern, so::report_without_throwing);
    EXPECT_EQ(kept.status(), ec::bad_pattern);
    EXPECT_EQ(compiled(kept).text, nullptr);
    EXPECT_EQ(compiled(kept).text_length, 0u);
  }
}

TEST(compiled_program, hostile_patterns_compile_in_bounded_work) {
  std::string many_alternatives = "(?<=";
  for (int i = 0; i < 2000; ++i) many_alternatives += (i == 0 ? "" : "|") + std::string(1, static_cast<char>('a' + i % 26));
  many_alternatives += ")x";
  // Following each alternation's two alternatives separately would give 2^200 paths through this
  // body, although its width is simply 200.
  std::string chained_alternations = "(?<=";
  for (int i = 0; i < 200; ++i) chained_alternations += "(?:a|b)";
  chained_alternations += ")x";
  // Each of the 300 pieces can match nothing, so the search for possible first characters has to
  // look through all of them, and through the outer loop, to reach the c.
  std::string empty_alternatives = "(?:";
  for (int i = 0; i < 300; ++i) empty_alternatives += "(?:|a|(?:|b)*)";
  empty_alternatives += ")*c";
  std::string anchors(20000, '$');
  anchors += "a";
  // Planning the one-pass run walks every state the program reaches.
  std::string anchored_alternatives = "\\A(?:";
  for (int i = 0; i < 200000; ++i) anchored_alternatives += (i == 0 ? "x" : "|x") + std::to_string(i);
  anchored_alternatives += ")";
  const struct {
    // The trace shows this name because the pattern itself can run to more than a million
    // characters.
    const char* name;
    std::string pattern;
    std::int32_t width;  // of the first look-behind, -2 when none
    char starts;         // a character that can begin a match
  } cases[] = {
      {"2000 alternatives in a look-behind", many_alternatives, 1, 'x'},
      {"200 alternations in a look-behind", chained_alternations, 200, 'x'},
      {"empty-capable alternatives in a repeat", empty_alternatives, -2, 'c'},
      {"20000 line ends", anchors, -2, '\n'},
      {"200000 anchored alternatives", anchored_alternatives, -2, 'x'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ostrel::regex re(c.pattern);
    EXPECT_EQ(first_look_behind_width(compiled(re)), c.width);
    // The cast keeps the index from going negative where char is signed. Only one known starter is
    // checked, so a map that is wider than necessary still passes.
    EXPECT_NE(compiled(re).first_map[static_cast<unsigned char>(c.starts)] & 3, 0);
  }
}

// (?<=(?1))(a(?2))(a(?3))...(a): group k calls group k + 1, so the width of
// the look-behind is measured through one call inside another per group.
TEST(compiled_program, calls_in_a_look_behind_are_measured_to_a_bounded_depth) {
  // For 3 groups the text is (?<=(?1))(a(?2))(a(?3))(a). Group 1 matches one a and calls group 2,
  // which does the same with group 3, so the width comes to 3.
  const auto chain = [](int groups) {
    std::string text = "(?<=(?1))";
    for (int g = 1; g < groups; ++g) text += "(a(?" + std::to_string(g + 1) + "))";
    return text + "(a)";
  };
  // 64 is the deepest chain that is still measured. The loop below tries 65, the first one
  // refused, and 5000, which must end in the same error rather than run out of stack.
  EXPECT_EQ(first_look_behind_width(compiled(ostrel::regex(chain(64)))), 64);
  for (const int groups : {65, 5000}) {
    SCOPED_TRACE(groups);
    try {
      const ostrel::regex too_deep(chain(groups));
      ADD_FAILURE() << "compiled";
    } catch (const ostrel::regex_error& e) {
      EXPECT_EQ(e.code(), ec::bad_pattern);
    }
  }
}

TEST(compiled_program, handles_are_shared_across_threads) {
  const ostrel::regex original("(a|b)*c");
  // The threads only ever set this to true and the main thread reads it after joining them, so the
  // order of their writes does not matter.
  std::atomic<bool> wrong{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        ostrel::regex copy = original;
        ostrel::regex second = copy;
        // mark_count counts the whole match as well as the one group, hence 2.
        if (second.pattern() != original.pattern() || second.mark_count() != 2) wrong = true;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_FALSE(wrong);
  // Every copy is gone once the threads have joined, so a count other than 1 would mean that an
  // owner was added or dropped without its counterpart.
  EXPECT_EQ(original.pattern().use_count(), 1);
}

TEST(compiled_program, patterns_compiled_at_once_share_traits) {
  // Sized before the threads start, so each one writes its own element and nothing reallocates the
  // vector under them. Holding shared pointers also keeps each implementation alive after its
  // regex is gone, so equal addresses really mean the same object.
  std::vector<std::shared_ptr<const rd::char_traits_implementation>> seen(8);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    // t is captured by value because the loop changes it while the threads run.
    threads.emplace_back([&, t] {
      const ostrel::regex re("x+");
      seen[static_cast<std::size_t>(t)] = re.pattern()->traits->shared_implementation();
    });
  }
  for (std::thread& t : threads) t.join();
  for (const auto& s : seen) EXPECT_EQ(s, seen[0]);
}

}  // namespace
