// Tests of read_xml_internal: the shape of the tree for each option, the
// stream handling, the two errors with their lines and throw sites, the
// caller's tree left alone on failure, and the line-feed index the lines come from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "ostrel/property_tree/detail/xml_text.hpp"
#include "ostrel/property_tree/xml_parser.hpp"
#include "support/small_stack.hpp"
#include "support/source_line.hpp"

namespace {

using ostrel::property_tree::ptree;
using ostrel::property_tree::xml_parser::xml_parser_error;
namespace xml = ostrel::property_tree::xml_parser;

// Each node as key="content"{children}, the root without a key.
std::string dump(const ptree& tree) {
  std::string out = "\"" + tree.content() + "\"";
  if (tree.empty()) return out;
  out += "{";
  for (const auto& child : tree) out += child.key + "=" + dump(child.tree) + " ";
  out.back() = '}';
  return out;
}

ptree read(const std::string& text, int options) {
  std::istringstream in(text);
  ptree tree;
  xml::read_xml_internal(in, tree, options, "");
  return tree;
}

TEST(read_xml, tree_shape_follows_the_options) {
  struct row {
    const char* xml;
    int options;
    const char* expected;
  } rows[] = {
      {"<a>x<b/>y</a>", 6, "\"\"{a=\"xy\"{b=\"\"}}"},
      {"<a>x<b/>y</a>", 7, "\"\"{a=\"\"{<xmltext>=\"x\" b=\"\" <xmltext>=\"y\"}}"},
      {"<e id='1' key='k'><c/></e>", 6, "\"\"{e=\"\"{<xmlattr>=\"\"{id=\"1\" key=\"k\"} c=\"\"}}"},
      {"<e a='1' a='2'/>", 6, "\"\"{e=\"\"{<xmlattr>=\"\"{a=\"1\" a=\"2\"}}}"},
      {"<a><b/><!-- note --><c/></a>", 4, "\"\"{a=\"\"{b=\"\" <xmlcomment>=\" note \" c=\"\"}}"},
      {"<a><b/><!-- note --><c/></a>", 6, "\"\"{a=\"\"{b=\"\" c=\"\"}}"},
      {"<a> one  <![CDATA[ two ]]> three </a>", 6, "\"\"{a=\"one two three\"}"},
      {"<!--c--><a> one </a>", 0, "\"\"{<xmlcomment>=\"c\" a=\" one \"}"},
      {"<![CDATA[top]]><a/>", 6, "\"top\"{a=\"\"}"},
      {"<?xml version='1.0'?><!DOCTYPE a><a/>", 6, "\"\"{a=\"\"}"},
      {"", 6, "\"\""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.xml);
    EXPECT_EQ(dump(read(r.xml, r.options)), r.expected);
  }
}

// Joined text keeps every byte, a NUL from a reference included; a separate
// text child ends at that NUL.
TEST(read_xml, text_with_a_nul_reference) {
  EXPECT_EQ(read("<a>x&#0;y</a>", 6).get_child("a").content(), std::string("x\0y", 3));
  EXPECT_EQ(read("<a>x&#0;y</a>", 7).get_child("a/<xmltext>").content(), "x");
}

struct error_case {
  const char* xml;
  int options;
  const char* what;
};

// Both errors are thrown at the site written after their message.
std::int32_t site_line_after(const char* message_text) {
  const char* file = "include/ostrel/property_tree/detail/xml_parser_read_dom.hpp";
  return ostrel_test::source_line_of(file, "OSTREL_THROW_SITE(",
                                     ostrel_test::source_line_of(file, message_text));
}

void expect_parse_error_site(const xml_parser_error& e) {
  const auto* located = dynamic_cast<const ostrel::exception*>(&e);
  ASSERT_NE(located, nullptr);
  EXPECT_STREQ(located->site_function(),
               "read_xml_internal<ostrel::property_tree::basic_ptree<std::__cxx11::basic_string<char>, "
               "std::__cxx11::basic_string<char> > >");
  EXPECT_STREQ(located->site_file(), "property_tree/detail/xml_parser_read_dom");
  EXPECT_EQ(located->site_column(), 0);
}

// The line counts the line feeds of the text as read, however the parser
// rewrote it before the error: condensed runs, references and NULs written
// over the line feed behind a name.
TEST(read_xml, parse_errors_carry_the_line_of_the_text_as_read) {
  const error_case rows[] = {
      {"<a>one\n\ntwo &amp;\n<b x='1'>&#x110000;</b></a>", 6,
       "<unspecified file>(4): invalid numeric character entity"},
      {"<a>one\n\ntwo &amp;\n<b x='1'>&#x110000;</b></a>", 0,
       "<unspecified file>(4): invalid numeric character entity"},
      {"<a>one\ntwo &#65;\n<b/ ></a>", 6, "<unspecified file>(3): expected >"},
      {"<a>one\ntwo &#65;\n<b/ ></a>", 1, "<unspecified file>(3): expected >"},
      {"<a\nx='1'\n\ny\n>", 6, "<unspecified file>(5): expected ="},
      {"<a>\n\n", 6, "<unspecified file>(3): unexpected end of data"},
      {"text", 6, "<unspecified file>(1): expected <"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.xml);
    try {
      read(r.xml, r.options);
      ADD_FAILURE() << "no error";
    } catch (const xml_parser_error& e) {
      EXPECT_STREQ(e.what(), r.what);
      expect_parse_error_site(e);
      EXPECT_EQ(dynamic_cast<const ostrel::exception&>(e).site_line(),
                site_line_after("throw_wrapped(xml_parser_error(error.what()"));
    }
  }
}

TEST(read_xml, stream_that_is_not_good_is_a_read_error) {
  std::istringstream at_end("<a/>");
  at_end.setstate(std::ios::eofbit);
  std::istream no_buffer(nullptr);
  for (std::istream* in : {static_cast<std::istream*>(&at_end), &no_buffer}) {
    ptree tree;
    try {
      xml::read_xml_internal(*in, tree, 6, "");
      ADD_FAILURE() << "no error";
    } catch (const xml_parser_error& e) {
      EXPECT_STREQ(e.what(), "<unspecified file>: read error");
      EXPECT_EQ(e.line(), 0u);
      expect_parse_error_site(e);
      EXPECT_EQ(dynamic_cast<const ostrel::exception&>(e).site_line(),
                site_line_after("throw_wrapped(xml_parser_error(\"read error\""));
    }
  }
}

TEST(read_xml, file_name_appears_in_the_error) {
  std::istringstream in("<a>");
  ptree tree;
  try {
    xml::read_xml_internal(in, tree, 6, "doc.xml");
    ADD_FAILURE() << "no error";
  } catch (const xml_parser_error& e) {
    EXPECT_STREQ(e.what(), "doc.xml(1): unexpected end of data");
    EXPECT_EQ(e.file_name(), "doc.xml");
    EXPECT_EQ(e.message(), "unexpected end of data");
  }
}

TEST(read_xml, replaces_the_tree_on_success_and_keeps_it_on_failure) {
  ptree tree;
  tree.content() = "old";
  tree.append_child("old", ptree());
  std::istringstream bad("<a><b></a>");
  EXPECT_THROW(xml::read_xml_internal(bad, tree, 6, ""), xml_parser_error);
  EXPECT_EQ(dump(tree), "\"old\"{old=\"\"}");
  std::istringstream good("<new/>");
  xml::read_xml_internal(good, tree, 6, "");
  EXPECT_EQ(dump(tree), "\"\"{new=\"\"}");
}

TEST(read_xml, clears_skipws_and_reads_the_buffer_to_its_end) {
  std::istringstream in("  <a/>  ");
  ptree tree;
  xml::read_xml_internal(in, tree, 6, "");
  EXPECT_FALSE(in.flags() & std::ios::skipws);
  EXPECT_TRUE(in.good());
  EXPECT_EQ(in.rdbuf()->sgetc(), std::char_traits<char>::eof());
}

// A million elements deep on a 1 MiB stack: a clean error at the element past
// the limit; at the limit the tree is built, walked and freed.
TEST(read_xml, deep_nesting_fails_cleanly_on_a_small_stack) {
  ostrel_test::run_with_stack(1 << 20, [] {
    std::string deep;
    for (int i = 0; i < 1000000; ++i) deep += "<e>\n";
    std::istringstream in(deep);
    ptree tree;
    try {
      xml::read_xml_internal(in, tree, 6, "");
      ADD_FAILURE() << "no error";
    } catch (const xml_parser_error& e) {
      EXPECT_STREQ(e.what(), "<unspecified file>(1001): element nesting too deep");
    }
    std::string at_limit;
    for (int i = 0; i < 1000; ++i) at_limit += "<e>";
    for (int i = 0; i < 1000; ++i) at_limit += "</e>";
    std::istringstream ok(at_limit);
    xml::read_xml_internal(ok, tree, 6, "");
    ptree copy = tree;
    EXPECT_NE(copy.find_child("e"), nullptr);
  });
}

// Delivers its text a few bytes at a time and cannot tell how much is left,
// as a pipe does, so the reader has to grow its buffer as it goes.
class trickling_buffer : public std::streambuf {
 public:
  trickling_buffer(std::string text, std::size_t piece) : text_(std::move(text)), piece_(piece) {}

 protected:
  int_type underflow() override {
    if (at_ == text_.size()) return traits_type::eof();
    const std::size_t n = std::min(piece_, text_.size() - at_);
    setg(&text_[at_], &text_[at_], &text_[at_] + n);
    at_ += n;
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::string text_;
  std::size_t piece_;   // bytes per refill
  std::size_t at_ = 0;  // bytes handed out so far
};

// Several times the reader's growth step, in pieces that never line up with it.
TEST(read_xml, reads_a_stream_that_cannot_seek_whole) {
  std::string body;
  for (int i = 0; i < 20000; ++i) body += "<n v='" + std::to_string(i) + "'/>\n";
  for (std::size_t piece : {std::size_t(1), std::size_t(4093), std::size_t(1) << 20}) {
    SCOPED_TRACE(piece);
    trickling_buffer whole("<r>\n" + body + "</r>", piece);
    std::istream in(&whole);
    ptree tree;
    xml::read_xml_internal(in, tree, 6, "");
    const ptree& r = tree.get_child("r");
    ASSERT_EQ(r.size(), 20000u);
    EXPECT_EQ(std::prev(r.end())->tree.get_child("<xmlattr>/v").content(), "19999");
    trickling_buffer cut("<r>\n" + body, piece);
    std::istream cut_in(&cut);
    try {
      xml::read_xml_internal(cut_in, tree, 6, "");
      ADD_FAILURE() << "no error";
    } catch (const xml_parser_error& e) {
      EXPECT_STREQ(e.what(), "<unspecified file>(20002): unexpected end of data");
    }
  }
}

// The index marks whole 64-byte blocks as a reader walks on and the rest at
// the end: however the text is cut, each offset gets the line that counting
// the line feeds before it gives, the feeds on and around block edges included.
TEST(line_feed_index, marked_piece_by_piece_gives_every_offset_its_line) {
  std::string text(300, 'x');
  for (const std::size_t at : {0, 7, 8, 62, 63, 64, 65, 127, 128, 191, 250, 299}) text[at] = '\n';
  const std::vector<std::vector<std::size_t>> cuts = {{}, {1, 63, 64, 200}, {130}, {299, 300}, {64, 64, 10}};
  for (const auto& pieces : cuts) {
    SCOPED_TRACE(testing::PrintToString(pieces));
    ostrel::property_tree::detail::line_feed_index index;
    index.start(text.size());
    for (const std::size_t cut : pieces) index.mark_before(text.data(), cut);
    index.mark_to_end(text.data(), text.size());
    for (std::size_t offset = 0; offset <= text.size(); ++offset) {
      const auto feeds = static_cast<std::uint64_t>(std::count(text.begin(), text.begin() + offset, '\n'));
      ASSERT_EQ(index.feeds_before(offset), feeds) << offset;
    }
  }
}

}  // namespace
