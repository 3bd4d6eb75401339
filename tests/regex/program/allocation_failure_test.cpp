// Running out of memory at every allocation of a compilation in turn: each
// attempt either compiles or throws std::bad_alloc, leaves the handle as it
// was and leaks nothing (the sanitizer build checks the leaks). This binary
// replaces the global allocator, so it holds nothing else.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "ostrel/regex.hpp"

namespace {

// Allocations left before the failing one; 0 means no failure is planned.
std::atomic<long> allocations_left{0};

void* allocate(std::size_t size) {
  long left = allocations_left.load();
  while (left > 0 && !allocations_left.compare_exchange_weak(left, left - 1)) {
  }
  if (left == 1) throw std::bad_alloc();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The standard library takes temporary buffers through the nothrow forms.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

std::string first_match(const ostrel::regex& re, const std::string& subject) {
  ostrel::match_results results;
  if (!ostrel::find_match(subject.data(), subject.data() + subject.size(), results, re, ostrel::match_flags::none,
                          subject.data())) {
    return "none";
  }
  return results.entry(0).str();
}

TEST(allocation_failure, every_allocation_of_a_compilation_may_fail) {
  const struct {
    const char* pattern;
    const char* subject;
  } cases[] = {
      {"abc", "xxabc"},
      {"(a|bc)*d[x-z]+", "abcadzy"},
      {"(?<=ab|cd)(?i)e\\w{2,}", "cdEfg"},
      {"[[.ch.][:alpha:]]+(?1)?(x)", "chax"},
      {"(?<n>a)\\k<n>(?&n)*", "aaaa"},
      // One-pass: the plan's own allocations fail too; the matcher then
      // serves the searches.
      {"\\A(?:ab|cd)*x", "abcdx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    const std::string text = c.pattern;
    const std::string expected = first_match(ostrel::regex(text), c.subject);
    long failures = 0;
    // A compilation may also absorb a failure (a search plan it can do
    // without) and compile all the same: the sweep goes on until no planned
    // failure is reached.
    ostrel::regex handle;
    for (bool failure_reached = true; failure_reached;) {
      handle = ostrel::regex("kept");
      allocations_left = failures + 1;
      try {
        handle.assign(text.data(), text.data() + text.size());
        failure_reached = allocations_left == 0;
        if (failure_reached) {
          EXPECT_EQ(first_match(handle, c.subject), expected) << "after absorbing failure " << failures;
        }
      } catch (const std::bad_alloc&) {
        allocations_left = 0;
        EXPECT_EQ(first_match(handle, "a kept pattern"), "kept") << "the handle keeps its pattern";
      }
      if (failure_reached) ++failures;
      allocations_left = 0;
    }
    EXPECT_GE(failures, 2) << "at least the pattern object and its program buffer";
    EXPECT_EQ(first_match(handle, c.subject), expected);
  }
}

}  // namespace
