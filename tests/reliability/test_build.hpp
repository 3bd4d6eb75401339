// TEST-ONLY: what kind of build the reliability tests run in, so that the
// heaviest inputs can be made smaller where every instruction costs ten times
// more (sanitizers, unoptimised builds), and the small native stack their
// deep inputs run on (tests/support/small_stack.hpp).
#ifndef OSTREL_TESTS_RELIABILITY_TEST_BUILD_HPP
#define OSTREL_TESTS_RELIABILITY_TEST_BUILD_HPP

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define OSTREL_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define OSTREL_TEST_SANITIZED 1
#endif
#endif

namespace ostrel_test {

#if defined(OSTREL_TEST_SANITIZED) || !defined(NDEBUG)
constexpr bool slow_build = true;
#else
constexpr bool slow_build = false;
#endif

// A size for a heavy input: `full` in an optimised build, a tenth of it where
// each byte costs far more.
constexpr std::size_t scaled(std::size_t full) {
  return slow_build ? full / 10 : full;
}

// 1 MiB, the smallest stack the readers promise to work in; frames grow several
// times over under the sanitizers and without optimisation, and so does this.
constexpr std::size_t small_stack_bytes = (slow_build ? 4 : 1) * std::size_t{1024 * 1024};

}  // namespace ostrel_test

#endif  // OSTREL_TESTS_RELIABILITY_TEST_BUILD_HPP
