// TEST-ONLY: restores the global locale however a test that changes it ends.
#ifndef OSTREL_TESTS_SUPPORT_GLOBAL_LOCALE_GUARD_HPP
#define OSTREL_TESTS_SUPPORT_GLOBAL_LOCALE_GUARD_HPP

#include <locale>

namespace ostrel_test {

class global_locale_guard {
 public:
  global_locale_guard() : saved_(std::locale()) {}
  ~global_locale_guard() { std::locale::global(saved_); }
  global_locale_guard(const global_locale_guard&) = delete;
  global_locale_guard& operator=(const global_locale_guard&) = delete;

 private:
  std::locale saved_;
};

}  // namespace ostrel_test

#endif  // OSTREL_TESTS_SUPPORT_GLOBAL_LOCALE_GUARD_HPP
