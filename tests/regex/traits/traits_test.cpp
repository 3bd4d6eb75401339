// The character traits for the global ("C") locale: syntax kinds, class names
// and membership, collating names, number reading and error texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <locale>
#include <string>

#include "error_codes.hpp"
#include "traits/traits_cache.hpp"

namespace {

namespace ec = ostrel::re_detail::error_codes;

namespace rd = ostrel::re_detail;
namespace cm = rd::class_masks;

// Pins the behaviour of the traits for the classic locale, mostly through tables: each row holds
// an input and the exact result, and a loop checks it under a trace that names the row. The tests
// get their traits from the shared cache and only read them, so they can run in any order. Class
// tests first turn a name into a mask and then compare the mask or test a character against it.
// One test also replaces the global locale for a moment, to show where number reading takes its
// digits from.
std::shared_ptr<const rd::char_traits_implementation> c_traits() {
  return rd::acquire_traits(std::locale::classic());
}

// The range ends before the terminating zero, because the lookup compares the whole range it is
// given. An unknown name gives mask 0.
rd::class_mask class_of(const rd::char_traits_implementation& traits, const char* name) {
  return traits.lookup_class_name(name, name + std::strlen(name));
}

TEST(pattern_traits, syntax_kinds_of_default_table) {
  const auto traits = c_traits();
  const struct {
    char c;
    // The kinds are written as plain numbers, so a renumbering in the library fails here. Several
    // characters may share one kind, as '0', '7' and '9' share 17.
    rd::syntax_kind_type kind;
  } rows[] = {
      {'(', 1},  {')', 2},  {'$', 3},  {'^', 4},  {'.', 5},  {'*', 6},  {'+', 7},  {'?', 8},  {'[', 9},
      {']', 10}, {'|', 11}, {'\\', 12}, {'#', 13}, {'-', 14}, {'{', 15}, {'}', 16}, {'0', 17}, {'7', 17},
      {'9', 17}, {'b', 18}, {'B', 19}, {'<', 20}, {'>', 21}, {'q', 22}, {'d', 22}, {'D', 23}, {'W', 23},
      {'A', 24}, {'`', 24}, {'z', 25}, {'\'', 25}, {'\n', 26}, {',', 27}, {'a', 28}, {'f', 29}, {'n', 30},
      {'r', 31}, {'t', 32}, {'v', 33}, {'x', 34}, {'c', 35}, {':', 36}, {'=', 37}, {'e', 38}, {'E', 47},
      {'Q', 48}, {'X', 49}, {'C', 50}, {'Z', 51}, {'G', 52}, {'!', 53}, {'p', 54}, {'P', 55}, {'N', 56},
      {'g', 57}, {'k', 57}, {'K', 58}, {'R', 59}, {'_', 0},  {'@', 0},  {' ', 0},  {'\0', 0},
      {static_cast<char>(200), 0},  // not a letter in the C locale
  };
  for (const auto& row : rows) {
    // The code is printed as a number because some rows, such as '\0' and 200, have no readable
    // character; the unsigned cast keeps 200 from showing as negative where char is signed.
    SCOPED_TRACE(std::string("character code ") + std::to_string(static_cast<unsigned char>(row.c)));
    EXPECT_EQ(traits->syntax_kind(row.c), row.kind);
  }
}

TEST(pattern_traits, class_names) {
  const auto traits = c_traits();
  const struct {
    const char* name;
    // Zero means no such class. "alph" and "alphas" show that neither a shortened nor a lengthened
    // name matches "alpha", while "ALPHA" does match it.
    rd::class_mask mask;
  } rows[] = {
      {"alpha", cm::alpha},
      {"Alpha", cm::alpha},
      {"ALPHA", cm::alpha},
      {"alph", 0},
      {"alphas", 0},
      {"", 0},
      {"d", cm::digit},
      {"D", cm::digit},  // found lower-cased
      {"alnum", cm::alpha | cm::digit},
      {"graph", cm::alpha | cm::digit | cm::punct},
      {"w", cm::alpha | cm::digit | cm::underscore},
      {"word", cm::alpha | cm::digit | cm::underscore},
      {"blank", cm::blank},
      {"h", cm::horizontal},
      {"v", cm::vertical},
      {"unicode", cm::unicode},
      {"xdigit", cm::xdigit},
      {"zzz", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(class_of(*traits, row.name), row.mask);
  }
  // Two characters, 'd' and a zero byte. A comparison that stopped at the zero would take this for
  // the class "d" and return the digit mask.
  const char with_zero[] = {'d', '\0'};
  EXPECT_EQ(traits->lookup_class_name(with_zero, with_zero + 2), 0u) << "a name is compared with its length";
}

TEST(pattern_traits, class_membership) {
  const auto traits = c_traits();
  const struct {
    char c;
    const char* class_name;
    bool member;
  } rows[] = {
      {'\v', "blank", true},     {'\v', "v", true},        {'\v', "h", false},     {' ', "blank", true},
      {'\t', "h", true},         {'\n', "blank", false},   {'\n', "v", true},      {'\r', "v", true},
      {'\f', "h", false},        {'\n', "space", true},    {'_', "w", true},       {'_', "alnum", false},
      {'a', "w", true},          {'7', "d", true},         {'x', "d", false},      {'F', "xdigit", true},
      {'G', "xdigit", false},    {'A', "upper", true},     {'A', "lower", false},  {'!', "punct", true},
      {'\x01', "cntrl", true},   {static_cast<char>(200), "unicode", false},        {static_cast<char>(200), "alpha", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.class_name) + " / code " + std::to_string(static_cast<unsigned char>(row.c)));
    // One shared bit is enough for membership: 'a' belongs to "w", whose mask joins alpha, digit
    // and underscore, though it is no digit. '_' belongs to "w" through underscore alone, so
    // "alnum" refuses it.
    EXPECT_EQ(traits->is_class_member(row.c, class_of(*traits, row.class_name)), row.member);
  }
}

TEST(pattern_traits, collating_names) {
  const auto traits = c_traits();
  const struct {
    const char* name;
    // A std::string, since the element for "NUL" is one zero byte and must differ from the empty
    // string, which means the name is unknown. Names are case-sensitive ("space" is found, "Space"
    // is not), and a single character such as "x" or "#" names itself.
    std::string element;
  } rows[] = {
      {"space", " "},       {"NUL", std::string(1, '\0')}, {"DEL", "\x7f"}, {"tilde", "~"},
      {"hyphen", "-"},      {"A", "A"},                    {"zero", "0"},   {"ch", "ch"},
      {"LJ", "LJ"},         {"x", "x"},                    {"#", "#"},      {"abc", ""},
      {"Space", ""},        {"", ""},                      {"lL", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(traits->lookup_collating_name(row.name, row.name + std::strlen(row.name)), row.element);
  }
}

TEST(pattern_traits, read_number) {
  const auto traits = c_traits();
  const struct {
    const char* text;
    // A negative radix is accepted too: "42" with -10 reads as 42.
    int radix;
    // -1 reports that no number was read. It cannot be mistaken for a value, as a leading sign is
    // refused.
    std::int64_t value;
    // How far the cursor moves: past the digits used, or not at all on failure. "19" in radix 8
    // gives 1 and stops before the 9, so 1 is consumed.
    std::size_t consumed;
  } rows[] = {
      {"12ab", 10, 12, 2},
      {"ab", 10, -1, 0},
      {"ff", 16, 255, 2},
      {"FFg", 16, 255, 2},
      {"17", 8, 15, 2},
      {"19", 8, 1, 1},
      {"42", -10, 42, 2},
      {"0", 10, 0, 1},
      {"", 10, -1, 0},
      {"9223372036854775807", 10, 9223372036854775807, 19},
      {"9223372036854775808", 10, -1, 0},  // too long for 64 bits
      {"99999999999999999999999", 10, -1, 0},
      // A sign or white space before the digits is no number: {-2,} must not read as a count.
      {"-2", 10, -1, 0},
      {"+2", 10, -1, 0},
      {" 2", 10, -1, 0},
      {"\t7", 10, -1, 0},
      {"-41", 16, -1, 0},
      {"2-3", 10, 2, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    // A fresh copy for each row, because read_number advances the cursor it is passed.
    const char* cursor = row.text;
    EXPECT_EQ(traits->read_number(cursor, row.text + std::strlen(row.text), row.radix), row.value);
    EXPECT_EQ(static_cast<std::size_t>(cursor - row.text), row.consumed);
  }
}

TEST(pattern_traits, read_number_stops_at_the_range_end) {
  const auto traits = c_traits();
  const char text[] = "1234";
  const char* cursor = text;
  // The digits go on after the end of the range, so reading past it would give 1234 instead of 12.
  EXPECT_EQ(traits->read_number(cursor, text + 2, 10), 12);
  EXPECT_EQ(cursor, text + 2);
}

// A number reader of the caller's own, put in the global locale: the digits
// are read through it, not as the standard reader would read them.
class doubling_num_get : public std::num_get<char> {
 protected:
  // Overrides the long long overload alone; reads into other integer types would not be doubled.
  iter_type do_get(iter_type in, iter_type end, std::ios_base& stream, std::ios_base::iostate& error,
                   long long& value) const override {
    in = std::num_get<char>::do_get(in, end, stream, error, value);
    // Doubling makes the reader visible in the result: "21" comes out as 42, where the standard
    // reader gives 21.
    value *= 2;
    return in;
  }
};

TEST(pattern_traits, read_number_follows_the_global_locales_number_reader) {
  const auto traits = c_traits();
  // The traits were acquired before this switch and for the classic locale, so a doubled result
  // can only come from looking up the global locale at the time of the call.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new doubling_num_get));
  const char text[] = "21}";
  const char* cursor = text;
  const std::int64_t value = traits->read_number(cursor, text + 3, 10);
  // Put back before the checks, so that neither they nor later tests run with the doubling reader.
  std::locale::global(previous);
  EXPECT_EQ(value, 42);
  // The closing brace is left unread, as a caller parsing a repeat count needs.
  EXPECT_EQ(cursor, text + 2);
}

// Every code by name, with the number callers and message catalogues rely
// on, and its default text; codes past the last read as unknown.
TEST(pattern_traits, error_texts) {
  const auto traits = c_traits();
  const struct {
    std::int32_t code;
    // The literal number beside the named code catches a renumbering, which a test through the
    // name alone would miss.
    std::int32_t number;
    const char* text;
  } rows[] = {
      {ec::ok, 0, "Success"},
      {ec::no_match, 1, "No match"},
      {ec::bad_pattern, 2, "Invalid regular expression."},
      {ec::bad_collating_element, 3, "Invalid collation character."},
      {ec::bad_range, 4, "Invalid character class name, collating name, or character range."},
      {ec::bad_escape, 5, "Invalid or unterminated escape sequence."},
      {ec::bad_back_reference, 6, "Invalid back reference: specified capturing group does not exist."},
      {ec::unmatched_bracket, 7, "Unmatched [ or [^ in character class declaration."},
      {ec::unmatched_paren, 8, "Unmatched marking parenthesis ( or \\(."},
      {ec::unmatched_brace, 9, "Unmatched quantified repeat operator { or \\{."},
      {ec::bad_brace_content, 10, "Invalid content of repeat range."},
      {ec::bad_range_end, 11, "Invalid range end in character class"},
      {ec::out_of_memory, 12, "Out of memory."},
      {ec::bad_repeat_operand, 13, "Invalid preceding regular expression prior to repetition operator."},
      {ec::premature_end, 14, "Premature end of regular expression"},
      {ec::too_large, 15, "Regular expression is too large."},
      {ec::unmatched_close_paren, 16, "Unmatched ) or \\)"},
      {ec::empty_pattern, 17, "Empty regular expression."},
      {ec::stack_exhausted, 19, "Ran out of stack space trying to match the regular expression."},
      {ec::bad_perl_extension, 20, "Invalid or unterminated Perl (?...) sequence."},
      {ec::unknown, 21, "Unknown error."},
      {22, 22, "Unknown error."},
      {30, 30, "Unknown error."},
      {-1, -1, "Unknown error."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.number);
    EXPECT_EQ(row.code, row.number);
    // Codes outside the known range, on either side, must yield the unknown text: 22 and 30 lie
    // above it, -1 below.
    EXPECT_EQ(traits->error_text(row.code), row.text);
  }
  EXPECT_EQ(ec::complexity, 18);
  // Code 18 is kept out of the table because its text is long; the first 30 characters and one
  // later phrase are checked instead.
  EXPECT_EQ(traits->error_text(ec::complexity).substr(0, 30), "The complexity of matching the");
  const std::string complexity = traits->error_text(ec::complexity);
  EXPECT_NE(complexity.find("\"eternal\" matches that take an indefinite period time to locate."), std::string::npos);
}

TEST(pattern_traits, case_folding) {
  const auto traits = c_traits();
  EXPECT_EQ(traits->fold_case('Q'), 'q');
  // The flag decides whether translate folds: 'Q' becomes 'q' with true and stays 'Q' with false.
  // Characters without case, such as '1', fold to themselves.
  EXPECT_EQ(traits->translate('Q', true), 'q');
  EXPECT_EQ(traits->translate('Q', false), 'Q');
  EXPECT_EQ(traits->fold_case('1'), '1');
}

}  // namespace
