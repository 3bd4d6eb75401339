// Tests of the property tree: the two views over one set of children, paths,
// lookups and their error, deep copy, swap, and trees too deep to walk by
// recursion.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "ostrel/property_tree/ptree.hpp"
#include "support/small_stack.hpp"
#include "support/source_line.hpp"

namespace {

using ostrel::property_tree::ptree;

// Walks the children in insertion order, so repeated keys show each time; each key is followed by
// a comma, the last too.
std::string keys_of(const ptree& tree) {
  std::string keys;
  for (const auto& child : tree) keys += child.key + ",";
  return keys;
}

ptree leaf(const std::string& content) {
  ptree t;
  t.content() = content;
  return t;
}

// Iteration gives the order of insertion while find_child gives the first entry of a key, even
// when another equal key is added after a lookup. size counts repeats.
TEST(ptree, equal_keys_keep_insertion_order_in_both_views) {
  ptree t;
  t.append_child("a", leaf("1"));
  t.append_child("b", leaf("2"));
  t.append_child("a", leaf("3"));
  EXPECT_EQ(keys_of(t), "a,b,a,");
  EXPECT_EQ(t.find_child("a")->tree.content(), "1");
  t.append_child("a", leaf("4"));
  EXPECT_EQ(t.find_child("a")->tree.content(), "1");
  EXPECT_EQ(t.size(), 4u);
  EXPECT_EQ(t.find_child("c"), nullptr);
}

// Many keys in a scrambled order, with repeats and bytes above 127: the index
// must find the earliest entry of every key, which a wrong rotation, a lost
// colour or a signed byte comparison would break.
TEST(ptree, index_finds_first_entry_of_every_key) {
  std::vector<std::string> keys;
  for (int i = 0; i < 300; ++i) {
    keys.push_back("k" + std::to_string(i));
    // First bytes run from 0x80 to 0xE3. The number after them keeps keys apart that share a byte:
    // 5 and 105 both give 0x85, but "5" and "105" differ.
    keys.push_back(std::string(1, static_cast<char>(0x80 + i % 100)) + std::to_string(i));
  }
  std::mt19937 random(7);
  std::vector<std::string> order = keys;
  order.insert(order.end(), keys.begin(), keys.end());
  std::shuffle(order.begin(), order.end(), random);
  ptree t;
  // The content is the position in order, so it tells which of a key's two entries was found;
  // std::find below gives the expected one.
  for (std::size_t i = 0; i < order.size(); ++i) t.append_child(order[i], leaf(std::to_string(i)));
  for (const std::string& key : keys) {
    const auto first = std::find(order.begin(), order.end(), key) - order.begin();
    const auto* found = t.find_child(key);
    ASSERT_NE(found, nullptr) << key;
    EXPECT_EQ(found->tree.content(), std::to_string(first)) << key;
  }
  // "k" is a mere prefix of 300 keys, and 0xFF is above the first byte of any key.
  EXPECT_EQ(t.find_child("k"), nullptr);
  EXPECT_EQ(t.find_child("\xff"), nullptr);
}

TEST(ptree, paths_follow_the_first_child_of_each_key) {
  ptree t;
  ptree first_a;
  first_a.append_child("c", leaf("ac"));
  ptree second_a;
  second_a.append_child("b", leaf("ab"));
  t.append_child("a", first_a);
  // a/b must not be found: the path goes into the first a and doesn't turn to this one when b is
  // missing there.
  t.append_child("a", second_a);
  ptree with_empty;
  with_empty.append_child("b", leaf("a-empty-b"));
  // The empty key is reached by "x/" and "x//b", where nothing stands after or between the
  // slashes. The empty path is the tree itself.
  first_a.append_child("", with_empty);
  t.append_child("x", first_a);
  t.content() = "root";

  struct row {
    const char* path;
    const char* content;  // null: not found
  } rows[] = {
      {"", "root"},          {"x/", ""},       {"a/c", "ac"},        {"a/b", nullptr},
      {"x//b", "a-empty-b"}, {"x/b", nullptr}, {"missing", nullptr},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.path);
    const ptree* found = t.find_path(r.path);
    if (!r.content) {
      EXPECT_EQ(found, nullptr);
      EXPECT_EQ(t.value_or(r.path, "fallback"), "fallback");
      EXPECT_FALSE(t.optional_value(r.path).has_value());
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->content(), r.content);
      // Compares addresses: both lookups must give the same node, not an equal one.
      EXPECT_EQ(&t.get_child(r.path), found);
      EXPECT_EQ(t.value_or(r.path, "fallback"), r.content);
      EXPECT_EQ(t.optional_value(r.path).value(), r.content);
    }
  }
}

TEST(ptree, get_child_of_a_missing_path_throws_bad_path_at_its_site) {
  using ostrel::property_tree::ptree_bad_path;
  const ptree t;
  try {
    t.get_child("graphml");
    FAIL() << "no error";
  } catch (const ostrel::wrapexcept<ptree_bad_path>& e) {
    EXPECT_STREQ(e.what(), "No such node (graphml)");
    EXPECT_EQ(e.path<ptree::path_type>().text(), "graphml");
    EXPECT_STREQ(e.site_function(), "get_child");
    EXPECT_STREQ(e.site_file(), "property_tree/detail/ptree_implementation");
    EXPECT_EQ(e.site_column(), 0);
    EXPECT_EQ(e.site_line(),
              ostrel_test::source_line_of("include/ostrel/property_tree/detail/ptree_implementation.hpp",
                                          "OSTREL_THROW_SITE(\"get_child\""));
    EXPECT_EQ(e.info(), nullptr);
  }
}

TEST(ptree, copy_is_deep_and_keeps_the_order_of_equal_keys) {
  ptree source;
  source.content() = "top";
  ptree inner = leaf("inner");
  inner.append_child("z", leaf("z1"));
  source.append_child("k", leaf("1"));
  source.append_child("j", inner);
  source.append_child("k", leaf("2"));

  ptree copy = source;
  EXPECT_EQ(keys_of(copy), "k,j,k,");
  EXPECT_EQ(copy.find_child("k")->tree.content(), "1");
  EXPECT_EQ(copy.get_child("j/z").content(), "z1");

  // One change at each level, nested content, list of children and own content; a shared part
  // would show up in source.
  copy.get_child("j/z").content() = "changed";
  copy.append_child("k", leaf("3"));
  copy.content() = "other";
  EXPECT_EQ(source.get_child("j/z").content(), "z1");
  EXPECT_EQ(keys_of(source), "k,j,k,");
  EXPECT_EQ(source.content(), "top");

  ptree assigned;
  // Assignment must drop what the target held, so "old" may not appear.
  assigned.append_child("old", leaf(""));
  assigned = source;
  EXPECT_EQ(keys_of(assigned), "k,j,k,");
}

TEST(ptree, swap_exchanges_content_and_children) {
  ptree small = leaf("leaf");
  ptree large;
  large.content() = "large";
  for (int i = 0; i < 100; ++i) large.append_child("c" + std::to_string(i), leaf(std::to_string(i)));
  small.swap(large);
  EXPECT_EQ(small.content(), "large");
  EXPECT_EQ(small.size(), 100u);
  // Looks a child up by key, as the index must move along with the children.
  EXPECT_EQ(small.get_child("c42").content(), "42");
  EXPECT_EQ(large.content(), "leaf");
  EXPECT_TRUE(large.empty());
}

// Copying and freeing a tree 200,000 deep on a 1 MiB stack: both must walk it
// without recursion.
TEST(ptree, deep_tree_is_copied_and_freed_on_a_small_stack) {
  ostrel_test::run_with_stack(1 << 20, [] {
    ptree root;
    ptree* at = &root;
    for (int i = 0; i < 200000; ++i) {
      at->content() = std::to_string(i);
      // The new tree's address is kept while children are added below it. On odd steps a sibling
      // goes in before the next d, so find_child must choose by key.
      at = &at->append_child("d", ptree()).tree;
      if (i % 2) at->append_child("sibling", leaf("s"));
    }
    ptree copy = root;
    const ptree* walk = &copy;
    int depth = 0;
    while (const auto* next = walk->find_child("d")) {
      // Each content is its depth. The innermost tree has no d, so the loop ends at 200000 without
      // checking its empty content. Both trees are freed when the lambda ends, still on the small
      // stack.
      ASSERT_EQ(walk->content(), std::to_string(depth));
      walk = &next->tree;
      ++depth;
    }
    EXPECT_EQ(depth, 200000);
  });
}

}  // namespace
