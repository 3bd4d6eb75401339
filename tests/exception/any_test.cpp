/*
 * Checks that ostrel::any returns its value only under the stored type, copies the value itself,
 * and is empty when default-built or moved from; on a mismatch the pointer cast gives null and the
 * value cast throws.
 */
#include "ostrel/any.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(any_holder, empty_by_default) {
  ostrel::any a;
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(a.type(), typeid(void));
  EXPECT_EQ(ostrel::any_cast<int>(&a), nullptr);
  EXPECT_THROW(ostrel::any_cast<int>(a), ostrel::bad_any_cast);
}

TEST(any_holder, gives_back_the_value_of_its_type_only) {
  ostrel::any a = std::string("v1");
  EXPECT_EQ(a.type(), typeid(std::string));
  ASSERT_NE(ostrel::any_cast<std::string>(&a), nullptr);
  EXPECT_EQ(*ostrel::any_cast<std::string>(&a), "v1");
  EXPECT_EQ(ostrel::any_cast<int>(&a), nullptr);
  // Also matches a thrown class derived from std::bad_cast, so handlers for the standard type
  // catch this error too.
  EXPECT_THROW(ostrel::any_cast<int>(a), std::bad_cast);
  const ostrel::any& c = a;
  EXPECT_EQ(ostrel::any_cast<std::string>(c), "v1");
}

TEST(any_holder, copies_are_independent) {
  ostrel::any a = std::vector<int>{1, 2};
  ostrel::any b = a;
  // The pointer reaches the object inside b, so a's vector stays at two elements.
  ostrel::any_cast<std::vector<int>>(&b)->push_back(3);
  EXPECT_EQ(ostrel::any_cast<std::vector<int>>(a).size(), 2u);
  EXPECT_EQ(ostrel::any_cast<std::vector<int>>(b).size(), 3u);
  a = b;
  EXPECT_EQ(ostrel::any_cast<std::vector<int>>(a).size(), 3u);
}

TEST(any_holder, move_leaves_the_source_empty) {
  ostrel::any a = 7;
  ostrel::any b = std::move(a);
  EXPECT_TRUE(a.empty());  // NOLINT: moved-from state is specified
  EXPECT_EQ(ostrel::any_cast<int>(b), 7);
  b = 8.5;
  EXPECT_EQ(b.type(), typeid(double));
}

}  // namespace
