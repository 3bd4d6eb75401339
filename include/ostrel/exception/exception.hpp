// The library's own exception base (not std::exception): the throw site and
// the error-information container of a thrown error. It exists only as a base
// of wrapexcept<E>. Tested by tests/exception/exception_test.cpp.
#ifndef OSTREL_EXCEPTION_EXCEPTION_HPP
#define OSTREL_EXCEPTION_EXCEPTION_HPP

#include <cstdint>
#include <memory>
#include <typeinfo>

#include "ostrel/config.hpp"
#include "ostrel/exception/error_info.hpp"

namespace ostrel {

// Where an error was thrown. Column is 0 at every located throw of this library.
struct throw_site {
  const char* file;      // source file of the throwing code
  const char* function;  // name of the throwing function
  std::int32_t line;     // line of the throw
  std::int32_t column;   // column of the throw
};

class OSTREL_SYMBOL_VISIBLE exception {
 public:
  const char* site_function() const noexcept { return site_function_; }  // null when unknown
  const char* site_file() const noexcept { return site_file_; }          // null when unknown
  std::int32_t site_line() const noexcept { return site_line_; }         // -1 when unknown
  std::int32_t site_column() const noexcept { return site_column_; }     // -1 when unknown

  // The attached records; null when there are none.
  exception_detail::error_info_container* info() const noexcept { return info_.get(); }

  // Attaches a record under its dynamic type, creating the container on first use.
  // Copies of this error that share the container see the record too.
  void add_record(const std::shared_ptr<exception_detail::error_info_base>& record) {
    if (!info_) info_ = exception_detail::error_info_container_impl::create();
    const exception_detail::error_info_base& r = *record;
    info_->set(record, typeid(r));
  }

 protected:
  exception() noexcept = default;
  exception(const exception&) noexcept = default;
  exception& operator=(const exception&) noexcept = default;
  virtual ~exception() noexcept = default;

  void set_site(const throw_site& site) noexcept {
    site_function_ = site.function;
    site_file_ = site.file;
    site_line_ = site.line;
    site_column_ = site.column;
  }

  // Replaces the shared container by a deep copy of it, so that this error
  // shares records with no other.
  void take_own_copy_of_info() {
    if (info_) info_ = info_->clone();
  }

 private:
  exception_detail::counted_ref<exception_detail::error_info_container> info_;
  const char* site_function_ = nullptr;
  const char* site_file_ = nullptr;
  std::int32_t site_line_ = -1;
  std::int32_t site_column_ = -1;
};

}  // namespace ostrel

#endif  // OSTREL_EXCEPTION_EXCEPTION_HPP
