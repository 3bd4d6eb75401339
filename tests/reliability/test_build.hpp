// TEST-ONLY: what kind of build the reliability tests run in, so that the
// heaviest inputs can be made smaller where every instruction costs ten times
// more (sanitizers, unoptimised builds), and a helper that runs a function on a
// thread with a small native stack, where unbounded recursion shows at once.
#ifndef OSTREL_TESTS_RELIABILITY_TEST_BUILD_HPP
#define OSTREL_TESTS_RELIABILITY_TEST_BUILD_HPP

#include <pthread.h>

#include <cstddef>
#include <exception>
#include <functional>
#include <stdexcept>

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

// Runs `body` on a new thread with a small stack and rethrows what it threw. A
// recursion whose depth the input chooses overflows such a stack long before
// it would overflow the main thread's.
inline void run_on_small_stack(const std::function<void()>& body,
                               std::size_t stack_bytes = small_stack_bytes) {
  struct job {
    const std::function<void()>* body;
    std::exception_ptr error;
  } work{&body, nullptr};
  auto start = [](void* raw) -> void* {
    auto* w = static_cast<job*>(raw);
    try {
      (*w->body)();
    } catch (...) {
      w->error = std::current_exception();
    }
    return nullptr;
  };
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, stack_bytes);
  pthread_t thread;
  const int started = pthread_create(&thread, &attributes, start, &work);
  pthread_attr_destroy(&attributes);
  if (started != 0) throw std::runtime_error("cannot start a thread");
  pthread_join(thread, nullptr);
  if (work.error) std::rethrow_exception(work.error);
}

}  // namespace ostrel_test

#endif  // OSTREL_TESTS_RELIABILITY_TEST_BUILD_HPP
