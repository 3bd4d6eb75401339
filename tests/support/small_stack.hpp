// TEST-ONLY: runs a function on a thread with a small native stack, to show
// that deep input costs heap and never stack: a recursion whose depth the
// input chooses overflows such a stack long before it would overflow the
// main thread's. An exception the function throws is caught on that thread
// and rethrown on the caller's; a thread that cannot start fails the test.
#ifndef OSTREL_TESTS_SUPPORT_SMALL_STACK_HPP
#define OSTREL_TESTS_SUPPORT_SMALL_STACK_HPP

#include <pthread.h>

#include <cstddef>
#include <exception>
#include <functional>
#include <stdexcept>

namespace ostrel_test {

inline void run_with_stack(std::size_t stack_bytes, const std::function<void()>& body) {
  struct job {
    const std::function<void()>* body;
    std::exception_ptr failure;
  } work{&body, nullptr};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, stack_bytes);
  pthread_t thread;
  const int started = pthread_create(
      &thread, &attributes,
      [](void* raw) -> void* {
        auto* w = static_cast<job*>(raw);
        try {
          (*w->body)();
        } catch (...) {
          w->failure = std::current_exception();
        }
        return nullptr;
      },
      &work);
  pthread_attr_destroy(&attributes);
  if (started != 0) throw std::runtime_error("cannot start a thread");
  pthread_join(thread, nullptr);
  if (work.failure) std::rethrow_exception(work.failure);
}

}  // namespace ostrel_test

#endif  // OSTREL_TESTS_SUPPORT_SMALL_STACK_HPP
