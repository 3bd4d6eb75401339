// A caller's graph that throws: for every sample input and every k, the
// recording graph throws builder_failure from its k-th call. The exception
// must reach the caller as it was thrown (not wrapped or replaced), the calls
// before it must be exactly the first k calls of an undisturbed read, nothing
// may leak (LeakSanitizer checks the sanitizer build at exit), and the next
// read must give the undisturbed result again.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "ostrel/exception/exception.hpp"
#include "sample_inputs.hpp"

namespace {

using ostrel_test::builder_failure;
using ostrel_test::recording_graph;

template <class Sample>
void sweep_throwing_builder(const Sample& sample) {
  SCOPED_TRACE(sample.name);
  const std::vector<std::string> undisturbed = ostrel_test::calls_of(sample);
  ASSERT_GT(undisturbed.size(), 1u);
  for (std::size_t k = 0; k < undisturbed.size(); ++k) {
    SCOPED_TRACE("builder throws on call " + std::to_string(k));
    recording_graph graph(sample.directed);
    graph.throw_on_call = static_cast<long>(k);
    bool thrown = false;
    try {
      ostrel_test::read_sample(sample, graph);
    } catch (const builder_failure& error) {
      thrown = true;
      EXPECT_EQ(typeid(error), typeid(builder_failure));
      EXPECT_EQ(dynamic_cast<const ostrel::exception*>(&error), nullptr);
      EXPECT_STREQ(error.what(), "builder failure");
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(graph.calls, std::vector<std::string>(undisturbed.begin(), undisturbed.begin() + k));
    EXPECT_EQ(ostrel_test::calls_of(sample), undisturbed);
  }
}

TEST(throwing_builder, dot_reader_passes_the_exception_through_after_the_exact_calls) {
  for (const auto& sample : ostrel_test::dot_samples()) sweep_throwing_builder(sample);
}

TEST(throwing_builder, graphml_reader_passes_the_exception_through_after_the_exact_calls) {
  for (const auto& sample : ostrel_test::graphml_samples()) sweep_throwing_builder(sample);
}

}  // namespace
