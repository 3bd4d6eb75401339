// A message catalogue named process-wide overrides syntax kinds, error texts
// and class names; one that cannot be opened is an error.
#include <gtest/gtest.h>

#include <cstring>
#include <locale>
#include <stdexcept>
#include <string>

#include "error_codes.hpp"
#include "ostrel/exception/wrapexcept.hpp"
#include "ostrel/regex/detail/traits/cpp_regex_traits_implementation.hpp"
#include "traits/traits_cache.hpp"

namespace {

namespace ec = ostrel::re_detail::error_codes;

namespace rd = ostrel::re_detail;
using implementation = rd::cpp_regex_traits_implementation<char>;

// Checks how a message catalogue, reached through a locale's std::messages facet, changes the
// traits built from that locale. The facet here knows one catalogue name and replaces four
// messages; other lookups hand back the fallback they were given. A test that wants the catalogue
// sets the process-wide name first and builds the traits afterwards, because the build is what
// opens it. Opening and closing move a counter owned by the fixture, so zero after a build means
// the two balance.
class test_messages : public std::messages<char> {
 public:
  explicit test_messages(int* open_count) : open_count_(open_count) {}

 protected:
  catalog do_open(const std::string& name, const std::locale&) const override {
    // A negative catalog value is how std::messages reports a failed open; the tests with a
    // missing catalogue depend on it.
    if (name != "ostrel-test") return -1;
    ++*open_count_;
    return 7;
  }
  std::string do_get(catalog, int set, int message, const std::string& fallback) const override {
    if (set != 0) return fallback;
    switch (message) {
      case 1: return "(@";         // @ also opens a group
      case 202: return "Custom invalid";
      case 300: return "letters";  // a new name for alnum
      case 313: return "gap";      // a new name for blank
      default: return fallback;
    }
  }
  void do_close(catalog) const override { --*open_count_; }

 private:
  int* open_count_;
};

class message_catalogue : public ::testing::Test {
 protected:
  // The name outlives the fixture, so leaving it set would change traits built by later tests.
  void TearDown() override { rd::set_catalogue_name(""); }
  // The locale owns the facet and deletes it with its last copy. Each call makes a new facet, so
  // two calls give locales that compare as different.
  std::locale locale_with_messages() { return std::locale(std::locale::classic(), new test_messages(&open_count_)); }
  int open_count_ = 0;
};

TEST_F(message_catalogue, overrides_kinds_texts_and_class_names) {
  rd::set_catalogue_name("ostrel-test");
  const implementation traits(rd::traits_facets<char>::of(locale_with_messages()));
  EXPECT_EQ(open_count_, 0) << "every catalogue opened is closed";
  // Message 1 is "(@", so '@' gains kind 1 and '(' keeps it; ')' stays 2 because message 2 falls
  // back.
  EXPECT_EQ(traits.syntax_kind('@'), 1);
  EXPECT_EQ(traits.syntax_kind('('), 1);
  EXPECT_EQ(traits.syntax_kind(')'), 2);
  EXPECT_EQ(traits.error_text(ec::bad_pattern), "Custom invalid");
  EXPECT_EQ(traits.error_text(ec::bad_collating_element), "Invalid collation character.");
  EXPECT_EQ(traits.error_text(40), "Unknown error.");
  const auto mask_of = [&](const char* name) { return traits.lookup_class_name(name, name + std::strlen(name)); };
  EXPECT_EQ(mask_of("letters"), rd::class_masks::alpha | rd::class_masks::digit);
  EXPECT_EQ(mask_of("gap"), rd::class_masks::blank);
  EXPECT_EQ(mask_of("digit"), rd::class_masks::digit) << "the default names stay";
}

TEST_F(message_catalogue, without_a_name_the_catalogue_is_not_used) {
  const implementation traits(rd::traits_facets<char>::of(locale_with_messages()));
  EXPECT_EQ(traits.syntax_kind('@'), 0);
  EXPECT_EQ(traits.error_text(ec::bad_pattern), "Invalid regular expression.");
}

TEST_F(message_catalogue, a_catalogue_that_cannot_be_opened_is_an_error) {
  rd::set_catalogue_name("missing-catalogue");
  try {
    const implementation traits(rd::traits_facets<char>::of(locale_with_messages()));
    FAIL() << "no error";
  } catch (const ostrel::wrapexcept<std::runtime_error>& e) {
    EXPECT_STREQ(e.what(), "Unable to open message catalog: missing-catalogue");
    EXPECT_EQ(e.site_line(), -1);
  }
}

TEST_F(message_catalogue, a_failed_build_leaves_the_cache_unchanged) {
  rd::traits_cache cache;
  // One variable serves both later lookups, so they ask for the same facet set: the failed build
  // must add nothing, and the retry must build afresh, taking the size from 1 to 2.
  const std::locale locale = locale_with_messages();
  cache.get(rd::traits_facets<char>::of(std::locale::classic()), 5);
  rd::set_catalogue_name("missing-catalogue");
  EXPECT_THROW(cache.get(rd::traits_facets<char>::of(locale), 5), std::runtime_error);
  EXPECT_EQ(cache.size(), 1u);
  rd::set_catalogue_name("ostrel-test");
  EXPECT_EQ(cache.get(rd::traits_facets<char>::of(locale), 5)->syntax_kind('@'), 1);
  EXPECT_EQ(cache.size(), 2u);
}

}  // namespace
