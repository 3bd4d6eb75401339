// Sort keys and primary sort keys, over the C locale and over collate facets
// whose native keys have each of the recognised shapes.
#include <gtest/gtest.h>

#include <cctype>
#include <locale>
#include <new>
#include <stdexcept>
#include <string>

#include "ostrel/regex/detail/traits/cpp_regex_traits_implementation.hpp"

namespace {

namespace rd = ostrel::re_detail;
using implementation = rd::cpp_regex_traits_implementation<char>;

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Native keys built by a function of the text.
template <class Transform>
class keyed_collate : public std::collate<char> {
 protected:
  std::string do_transform(const char* first, const char* last) const override {
    return Transform()(std::string(first, last));
  }
};

struct case_blind_key {  // "a" and "A" get the same key, which is not "a"
  std::string operator()(const std::string& s) const { return upper(s); }
};
struct delimited_key {  // primary part, 0x01, the text itself
  std::string operator()(const std::string& s) const { return upper(s) + "\x01" + s; }
};
struct fixed_key {  // one primary byte per character, then the text
  std::string operator()(const std::string& s) const { return upper(s) + s; }
};
struct padded_key {  // trailing zero bytes, which keys drop
  std::string operator()(const std::string& s) const { return s + std::string(2, '\0'); }
};
struct failing_key {
  std::string operator()(const std::string& s) const {
    if (s == "x") throw std::runtime_error("no key");
    return s;
  }
};
struct exhausted_key {
  std::string operator()(const std::string& s) const {
    if (s == "x") throw std::bad_alloc();
    return s;
  }
};

template <class Transform>
implementation traits_with() {
  const std::locale locale(std::locale::classic(), new keyed_collate<Transform>);
  return implementation(rd::traits_facets<char>::of(locale));
}

std::string key(const implementation& traits, const std::string& text) {
  return traits.sort_key(text.data(), text.data() + text.size());
}
std::string primary(const implementation& traits, const std::string& text) {
  return traits.primary_sort_key(text.data(), text.data() + text.size());
}

TEST(pattern_sort_key, keys_keep_the_order_and_hold_no_zero_byte) {
  const implementation traits(rd::traits_facets<char>::of(std::locale::classic()));
  const std::string samples[] = {"", std::string(1, '\0'), "\x01", "a", "ab", "b", "\xfe", "\xff", "\xff\xff"};
  for (const std::string& a : samples) {
    EXPECT_EQ(key(traits, a).find('\0'), std::string::npos);
    for (const std::string& b : samples) {
      SCOPED_TRACE(a + " vs " + b);
      // The C locale's native keys are the bytes without trailing zeros.
      std::string na = a, nb = b;
      while (!na.empty() && na.back() == '\0') na.pop_back();
      while (!nb.empty() && nb.back() == '\0') nb.pop_back();
      EXPECT_EQ(key(traits, a) < key(traits, b), na < nb);
    }
  }
  EXPECT_EQ(key(traits, "a"), "ba");
  EXPECT_EQ(key(traits, "\xff"), "\xff" "b");
}

TEST(pattern_sort_key, kind_and_primary_keys_by_facet_shape) {
  struct row {
    const char* name;
    implementation traits;
    rd::sort_key_kind kind;
    unsigned delimiter;
  };
  const row rows[] = {
      {"C locale", implementation(rd::traits_facets<char>::of(std::locale::classic())), rd::sort_key_kind::plain, 0},
      {"case blind", traits_with<case_blind_key>(), rd::sort_key_kind::plain, 0},
      {"delimited", traits_with<delimited_key>(), rd::sort_key_kind::delimited, 1},
      {"fixed", traits_with<fixed_key>(), rd::sort_key_kind::fixed, 1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.traits.key_kind(), r.kind);
    EXPECT_EQ(r.traits.sort_delimiter(), r.delimiter);
    // Primary keys ignore case and tell different letters apart.
    EXPECT_EQ(primary(r.traits, "A"), primary(r.traits, "a"));
    EXPECT_NE(primary(r.traits, "a"), primary(r.traits, "b"));
  }
}

TEST(pattern_sort_key, trailing_zeros_and_failures) {
  const implementation padded = traits_with<padded_key>();
  EXPECT_EQ(key(padded, "a"), "ba");
  EXPECT_EQ(primary(padded, "a"), "a");
  const implementation failing = traits_with<failing_key>();
  EXPECT_EQ(key(failing, "x"), "");
  EXPECT_EQ(primary(failing, "X"), std::string(1, '\0'));  // lower-cased to "x" first
  EXPECT_EQ(primary(failing, ""), std::string(1, '\0'));
}

TEST(pattern_sort_key, allocation_failure_propagates) {
  const implementation traits = traits_with<exhausted_key>();
  EXPECT_THROW(key(traits, "x"), std::bad_alloc);
  EXPECT_THROW(primary(traits, "x"), std::bad_alloc);
  EXPECT_EQ(key(traits, "y"), "za");
}

}  // namespace
