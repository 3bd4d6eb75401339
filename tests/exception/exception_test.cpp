// The library's error types: their fixed and built texts, the data they
// carry, throw sites, catching a wrapped error by every base, cloning and
// rethrowing, and the error-info records a wrapped error keeps.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "ostrel/exception/wrapexcept.hpp"
#include "ostrel/graph/graph_errors.hpp"
#include "ostrel/property_tree/xml_parser_error.hpp"
#include "ostrel/regex/regex_error.hpp"

namespace {

using ostrel::exception_detail::clone_base;
using ostrel::exception_detail::error_info_base;
using ostrel::exception_detail::error_info_container_impl;

TEST(error_texts, fixed_and_built_texts) {
  struct row {
    const char* name;
    // A std::string copy, because what() points into a temporary error that is gone before the
    // loop reads the row.
    std::string what;
    std::string expected;
  };
  const row rows[] = {
      {"parallel edge", ostrel::bad_parallel_edge("a", "b").what(), "Failed to add parallel edge: (a,b)\n"},
      {"graphviz syntax", ostrel::bad_graphviz_syntax("m x").what(), "m x"},
      {"directed", ostrel::directed_graph_error().what(),
       "read_graphviz: Tried to read a directed graph into an undirected graph."},
      {"undirected", ostrel::undirected_graph_error().what(),
       "read_graphviz: Tried to read an undirected graph into a directed graph."},
      {"parse error", ostrel::parse_error("x").what(), "parse error: x"},
      {"lexical cast", ostrel::bad_lexical_cast(typeid(int), typeid(std::string)).what(),
       "bad lexical cast: source type value could not be interpreted as target"},
      {"file parser, no file, no line",
       ostrel::property_tree::file_parser_error("read error", "", 0).what(), "<unspecified file>: read error"},
      {"file parser, file and line", ostrel::property_tree::file_parser_error("m", "f", 12).what(), "f(12): m"},
      {"xml parser", ostrel::property_tree::xml_parser::xml_parser_error("m", "f", 3).what(), "f(3): m"},
      {"regex", ostrel::regex_error("bad", 4, 7).what(), "bad"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.what, r.expected);
  }
}

TEST(error_texts, parallel_edge_text_is_kept) {
  ostrel::bad_parallel_edge e("src", "dst");
  const char* first = e.what();
  // EXPECT_EQ on two char pointers compares addresses, so the second call must return the same
  // stored text, not an equal one built anew.
  EXPECT_EQ(first, e.what());
  EXPECT_EQ(e.source_name(), "src");
  EXPECT_EQ(e.target_name(), "dst");
}

TEST(error_data, carried_fields) {
  ostrel::regex_error r("t", 18, -1);
  EXPECT_EQ(r.code(), 18);
  EXPECT_EQ(r.position(), -1);
  ostrel::property_tree::file_parser_error f("msg", "file.xml", 9);
  // message() is the bare text, without the file and line that what() puts before it. In the same
  // way, parse_error's message() below lacks the "parse error: " prefix.
  EXPECT_EQ(f.message(), "msg");
  EXPECT_EQ(f.file_name(), "file.xml");
  EXPECT_EQ(f.line(), 9u);
  ostrel::parse_error p("inner");
  EXPECT_EQ(p.message(), "inner");
  ostrel::property_tree::ptree_bad_path bad("no such node", std::string("a.b"));
  EXPECT_EQ(bad.path<std::string>(), "a.b");
  ostrel::bad_lexical_cast cast(typeid(int), typeid(std::string));
  EXPECT_EQ(cast.source_type(), typeid(int));
  EXPECT_EQ(cast.target_type(), typeid(std::string));
}

TEST(throw_sites, without_site_is_unknown) {
  try {
    ostrel::throw_wrapped(ostrel::bad_graphviz_syntax("x"));
  } catch (const ostrel::exception& e) {
    // Without a site the pointers are null and both numbers are -1, which differs from a recorded
    // site, whose column is 0.
    EXPECT_EQ(e.site_function(), nullptr);
    EXPECT_EQ(e.site_file(), nullptr);
    EXPECT_EQ(e.site_line(), -1);
    EXPECT_EQ(e.site_column(), -1);
    EXPECT_EQ(e.info(), nullptr);
    return;
  }
  FAIL() << "nothing thrown";
}

TEST(throw_sites, with_site_are_recorded) {
  // The throw must stay exactly two lines below this one, since the site records the line where
  // OSTREL_THROW_SITE stands. A line added between them breaks the check.
  const int line = __LINE__ + 2;
  try {
    ostrel::throw_wrapped(ostrel::bad_parallel_edge("a", "b"), OSTREL_THROW_SITE("handle_edge", "some/file"));
  } catch (const ostrel::exception& e) {
    EXPECT_STREQ(e.site_function(), "handle_edge");
    EXPECT_STREQ(e.site_file(), "some/file");
    EXPECT_EQ(e.site_line(), line);
    EXPECT_EQ(e.site_column(), 0);
    return;
  }
  FAIL() << "nothing thrown";
}

// Each handler type in turn must catch a wrapped bad_graphviz_syntax.
template <class Handler>
bool caught_as() {
  try {
    // The handlers are tried in order, so catch (...) takes the error only when Handler does not
    // match, and the function then returns false instead of letting the error escape.
    ostrel::throw_wrapped(ostrel::bad_graphviz_syntax("m"));
  } catch (const Handler&) {
    return true;
  } catch (...) {
  }
  return false;
}

// A handler for a base matches only if that base is public and unambiguous, so a second,
// non-virtual path to std::exception would make its check fail. The runtime_error check shows that
// caught_as can also answer false.
TEST(catch_hierarchy, wrapped_error_is_caught_by_every_base) {
  EXPECT_TRUE(caught_as<ostrel::wrapexcept<ostrel::bad_graphviz_syntax>>());
  EXPECT_TRUE(caught_as<ostrel::bad_graphviz_syntax>());
  EXPECT_TRUE(caught_as<ostrel::graph_exception>());
  EXPECT_TRUE(caught_as<std::exception>());
  EXPECT_TRUE(caught_as<ostrel::exception>());
  EXPECT_TRUE(caught_as<clone_base>());
  EXPECT_FALSE(caught_as<std::runtime_error>());
}

// The element position rides along with the copy and with what it rethrows.
TEST(clone_and_rethrow, clone_without_container_is_equal) {
  try {
    // The arguments are message, offset and line: 12 comes back from offset() and 3 from line().
    ostrel::throw_wrapped(ostrel::parse_error("x", 12, 3), OSTREL_THROW_SITE("run", "f"));
  } catch (const clone_base& original) {
    // clone() hands over ownership of a new object, known here only as a clone_base.
    std::unique_ptr<clone_base> copy(original.clone());
    // The cast goes by the copy's dynamic type, so it gives null if clone() did not keep the
    // parse_error part.
    const auto* as_error = dynamic_cast<const ostrel::parse_error*>(copy.get());
    ASSERT_NE(as_error, nullptr);
    EXPECT_STREQ(as_error->what(), "parse error: x");
    EXPECT_EQ(as_error->line(), 3u);
    EXPECT_EQ(as_error->offset(), 12u);
    const auto* as_base = dynamic_cast<const ostrel::exception*>(copy.get());
    ASSERT_NE(as_base, nullptr);
    EXPECT_EQ(as_base->info(), nullptr);
    EXPECT_STREQ(as_base->site_function(), "run");
    try {
      // rethrow() must throw the full wrapper type; an error cut down to a base would miss the
      // handler below and escape the test.
      copy->rethrow();
    } catch (const ostrel::wrapexcept<ostrel::parse_error>& again) {
      EXPECT_TRUE(again.has_position());
      EXPECT_EQ(again.line(), 3u);
      return;
    }
    ADD_FAILURE() << "rethrow threw nothing";
    return;
  }
  FAIL() << "nothing thrown";
}

struct tag_record : error_info_base {
  explicit tag_record(std::string t) : text(std::move(t)) {}
  // Each record brings its own newline; the container joins the texts without adding one.
  std::string diagnostic_text() const override { return "[tag] " + text + "\n"; }
  std::string text;
};
struct another_record : error_info_base {
  std::string diagnostic_text() const override { return "[another]\n"; }
};

TEST(error_info, copies_share_and_clones_copy_the_container) {
  ostrel::wrapexcept<ostrel::bad_graphviz_syntax> error(ostrel::bad_graphviz_syntax("m"));
  // The first record gives the error its container; until then info() is null.
  error.add_record(std::make_shared<tag_record>("one"));
  auto* container = static_cast<error_info_container_impl*>(error.info());
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->reference_count(), 1);
  {
    // A plain copy shares the container, so the count goes from 1 to 2, and back to 1 when the
    // copy leaves its scope.
    auto shared = error;
    EXPECT_EQ(shared.info(), container);
    EXPECT_EQ(container->reference_count(), 2);
  }
  EXPECT_EQ(container->reference_count(), 1);

  // Unlike a copy, clone() makes a container of its own holding the same records, so the
  // original's count stays at 1.
  std::unique_ptr<clone_base> copy(error.clone());
  const auto* cloned = dynamic_cast<const ostrel::exception*>(copy.get());
  ASSERT_NE(cloned->info(), nullptr);
  EXPECT_NE(cloned->info(), container);
  EXPECT_EQ(container->reference_count(), 1);
  EXPECT_NE(cloned->info()->get(typeid(tag_record)), nullptr);

  // A record added later to the original does not reach the clone.
  error.add_record(std::make_shared<another_record>());
  EXPECT_EQ(cloned->info()->get(typeid(another_record)), nullptr);
}

TEST(error_info, diagnostic_text_lists_records_in_key_order_and_keeps_it) {
  auto container = error_info_container_impl::create();
  container->set(std::make_shared<tag_record>("t"), typeid(tag_record));
  container->set(std::make_shared<another_record>(), typeid(another_record));
  const std::string text = container->diagnostic_text("head\n");
  // Keys order by mangled name, where a name's length comes first:
  // "...10tag_record" sorts before "...14another_record".
  EXPECT_EQ(text, "head\n[tag] t\n[another]\n");
  // A null header asks for the text built last, still with its "head" line. A header that is not
  // null, even an empty one, builds the text again, as the last check shows.
  EXPECT_EQ(std::string(container->diagnostic_text(nullptr)), text);
  // Storing under the same key replaces the record.
  container->set(std::make_shared<tag_record>("u"), typeid(tag_record));
  EXPECT_EQ(std::string(container->diagnostic_text("")), "[tag] u\n[another]\n");
}

}  // namespace
