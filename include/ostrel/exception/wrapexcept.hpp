// wrapexcept<E>: the form in which every error leaves the library, and
// throw_wrapped, the one helper that throws it. A caller can catch an error as
// wrapexcept<E>, as E or any base of E, as ostrel::exception and as
// exception_detail::clone_base. Tested by tests/exception/exception_test.cpp.
#ifndef OSTREL_EXCEPTION_WRAPEXCEPT_HPP
#define OSTREL_EXCEPTION_WRAPEXCEPT_HPP

#include "ostrel/config.hpp"
#include "ostrel/exception/exception.hpp"

namespace ostrel {
namespace exception_detail {

// Copying and rethrowing an error without knowing its type.
class OSTREL_SYMBOL_VISIBLE clone_base {
 public:
  virtual clone_base* clone() const = 0;  // a heap copy of the whole error, owned by the caller
  [[noreturn]] virtual void rethrow() const = 0;
  virtual ~clone_base() noexcept = default;

 protected:
  clone_base() noexcept = default;
  clone_base(const clone_base&) noexcept = default;
  clone_base& operator=(const clone_base&) noexcept = default;
};

}  // namespace exception_detail

template <class E>
class OSTREL_SYMBOL_VISIBLE wrapexcept final : public exception_detail::clone_base, public E, public exception {
 public:
  explicit wrapexcept(const E& error) : E(error) {}
  wrapexcept(const E& error, const throw_site& site) : E(error) { set_site(site); }
  wrapexcept(const wrapexcept&) = default;
  ~wrapexcept() noexcept override = default;

  exception_detail::clone_base* clone() const override {
    auto* copy = new wrapexcept(*this);
    try {
      copy->take_own_copy_of_info();
    } catch (...) {
      delete copy;
      throw;
    }
    return copy;
  }

  [[noreturn]] void rethrow() const override { throw wrapexcept(*this); }
};

// Throws a copy of error wrapped, with no site: function and file null, line and column -1.
template <class E>
[[noreturn]] void throw_wrapped(const E& error) {
  throw wrapexcept<E>(error);
}

// Throws a copy of error wrapped, with the given site.
template <class E>
[[noreturn]] void throw_wrapped(const E& error, const throw_site& site) {
  throw wrapexcept<E>(error, site);
}

}  // namespace ostrel

// The site of the line it is written on, for a given function text and file text.
#define OSTREL_THROW_SITE(function_text, file_text) \
  ::ostrel::throw_site { (file_text), (function_text), __LINE__, 0 }

#endif  // OSTREL_EXCEPTION_WRAPEXCEPT_HPP
