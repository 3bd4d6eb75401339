// Spelling texts as DOT identifiers. The read-back of every spelling through
// the DOT reader is checked in dot_round_trip_test.cpp; here each row fixes the
// spelling, so that a change to it is seen.
#include <gtest/gtest.h>

#include <string>

#include "ostrel/graph/detail/dot_id.hpp"

namespace {

using ostrel::writer_detail::dot_id;
using ostrel::writer_detail::html_string_length;

TEST(dot_id, spellings) {
  struct row {
    std::string text;
    std::string spelled;
  };
  const row rows[] = {
      {"a", "a"},
      {"_x9", "_x9"},
      {"node", "\"node\""},  // keywords, in any case, would be read as keywords
      {"SubGraph", "\"SubGraph\""},
      {"graph1", "graph1"},
      {"9x", "\"9x\""},
      {"-1.5", "-1.5"},
      {".5", ".5"},
      {"5.", "5."},
      {"-", "\"-\""},
      {".", "\".\""},
      {"1.2.3", "\"1.2.3\""},
      {"", "\"\""},
      {"a b", "\"a b\""},
      {"caf\xc3\xa9", "\"caf\xc3\xa9\""},  // only ASCII names go bare, whatever the locale
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\nb", "\"a\\nb\""},   // Graphviz escapes stay as written
      {"a\\\\", "\"a\\\\\\\n\""},     // a backslash run before the closing quote gets a guard
      {"\\\\\"", "\"\\\\\\\n\\\"\""},  // as does one before a quote
      {"\\\\\n", "\"\\\\\\\n\n\""},  // and one before a line feed
      {"a\\", "\"a\\\\\n\""},           // unspellable texts come close
      {"line\nbreak", "\"line\nbreak\""},
      {"<<b>x</b>>", "<<b>x</b>>"},  // HTML labels, delimited by their outer brackets, stay HTML
      {"<<i>a</i><br/>b>", "<<i>a</i><br/>b>"},
      {"<<br/>", "\"<<br/>\""},
      {"<b>x</b>", "\"<b>x</b>\""},  // markup Graphviz would not read as one token is quoted
      {"<br/>", "\"<br/>\""},
      {"<![CDATA[a<b]]>", "\"<![CDATA[a<b]]>\""},
      {"<b>x", "\"<b>x\""},
      {"<br/>x", "\"<br/>x\""},
      {"<f0> left|<f1> right", "\"<f0> left|<f1> right\""},  // a record label is no HTML
      {"<<a href='x>y'>t</a>>", "<<a href='x>y'>t</a>>"},
      {"<!-- c -->", "\"<!-- c -->\""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(dot_id(r.text), r.spelled);
  }
}

TEST(dot_id, spellable_texts_have_every_pair_starting_backslash_followed_by_a_kept_byte) {
  struct row {
    std::string text;
    bool spellable;
  };
  const row rows[] = {
      {"plain", true},     {"\\n", true},       {"\\\\", true},     {"\\\\\"", true},  {"\\\\\n", true},
      {"\\\r", true},      {"\\", false},       {"a\\", false},     {"\\\"", false},    {"\\\n", false},
      {"\\\r\n", false},  {"\\\\\\", false},  {"x\\\\\\\"", false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::PrintToString(r.text));
    EXPECT_EQ(ostrel::writer_detail::is_dot_spellable(r.text), r.spellable);
  }
}

TEST(dot_id, html_string_length_stops_where_the_reader_does) {
  struct row {
    std::string text;
    std::size_t length;
  };
  const row rows[] = {
      {"<b><i>x</i></b>tail", 15},
      {"</b>", 4},           // a closing tag first ends the string at once
      {"<b>a</b></b>", 8},
      {"<b x=\"/>\">y</b>", 15},  // quoted runs hide ">" and "/>"
      {"<b>", std::string::npos},
      {"<b x='>", std::string::npos},
      {"<?xml?>", std::string::npos},
      {"x<b>", std::string::npos},
      {"<<b>x</b>> tail", 10},
      {"<<i>a</i><br/>b> tail", 16},
      {"<<b>x</b>", std::string::npos},
      {"<a<b>", std::string::npos},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(html_string_length(r.text), r.length);
  }
}

}  // namespace
