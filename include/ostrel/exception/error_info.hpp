// The error-information container: extra records that a caller may attach to
// an error it caught. The library itself never creates a container; every
// error it throws carries none. Tested by tests/exception/exception_test.cpp.
#ifndef OSTREL_EXCEPTION_ERROR_INFO_HPP
#define OSTREL_EXCEPTION_ERROR_INFO_HPP

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

#include "ostrel/config.hpp"

namespace ostrel {
namespace exception_detail {

// One record attached to an error. Its dynamic type is its key in the container.
class OSTREL_SYMBOL_VISIBLE error_info_base {
 public:
  virtual ~error_info_base() = default;
  virtual std::string diagnostic_text() const = 0;  // this record's line of the report
};

// An intrusive counted reference, used for the container shared by copies of one error.
template <class T>
class counted_ref {
 public:
  counted_ref() noexcept = default;
  // Takes over one reference the caller already holds.
  static counted_ref adopt(T* p) noexcept {
    counted_ref r;
    r.p_ = p;
    return r;
  }
  counted_ref(const counted_ref& other) noexcept : p_(other.p_) {
    if (p_) p_->add_ref();
  }
  counted_ref(counted_ref&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  counted_ref& operator=(counted_ref other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }
  ~counted_ref() {
    if (p_) p_->release();
  }
  T* get() const noexcept { return p_; }
  T* operator->() const noexcept { return p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

// Orders type identities by their mangled names, ignoring one leading '*'
// (the mark of a name with internal linkage), so that the order is the same in
// every module of a program.
struct type_identity_less {
  static const char* plain_name(const std::type_info* t) noexcept {
    const char* n = t->name();
    return *n == '*' ? n + 1 : n;
  }
  bool operator()(const std::type_info* a, const std::type_info* b) const noexcept {
    return std::strcmp(plain_name(a), plain_name(b)) < 0;
  }
};

// Abstract, reference-counted container of records. The reference count is a
// plain integer: copies of one error that share a container belong to one thread.
class OSTREL_SYMBOL_VISIBLE error_info_container {
 public:
  // With a header: header plus every record's text in key order, kept and
  // returned. With a null header: the text kept by the last such call.
  virtual const char* diagnostic_text(const char* header) const = 0;
  virtual std::shared_ptr<error_info_base> get(const std::type_info& type) const = 0;
  virtual void set(const std::shared_ptr<error_info_base>& record, const std::type_info& type) = 0;
  virtual void add_ref() const = 0;
  virtual bool release() const = 0;  // true when this call destroyed the container
  virtual counted_ref<error_info_container> clone() const = 0;  // deep copy, count 1

 protected:
  error_info_container() = default;
  error_info_container(const error_info_container&) = default;
  error_info_container& operator=(const error_info_container&) = default;
  ~error_info_container() = default;  // destroyed only through release()
};

class OSTREL_SYMBOL_VISIBLE error_info_container_impl final : public error_info_container {
 public:
  // A new container holds one reference, owned by whoever created it.
  static counted_ref<error_info_container> create() {
    return counted_ref<error_info_container>::adopt(new error_info_container_impl);
  }

  const char* diagnostic_text(const char* header) const override {
    if (header) {
      std::string text = header;
      for (const auto& entry : records_) text += entry.second->diagnostic_text();
      kept_text_ = std::move(text);
    }
    return kept_text_.c_str();
  }

  std::shared_ptr<error_info_base> get(const std::type_info& type) const override {
    auto found = records_.find(&type);
    return found == records_.end() ? nullptr : found->second;
  }

  void set(const std::shared_ptr<error_info_base>& record, const std::type_info& type) override {
    records_[&type] = record;
    kept_text_.clear();
  }

  void add_ref() const override { ++count_; }

  bool release() const override {
    if (--count_ != 0) return false;
    delete this;
    return true;
  }

  counted_ref<error_info_container> clone() const override {
    auto copy = create();
    auto* impl = static_cast<error_info_container_impl*>(copy.get());
    impl->records_ = records_;
    return copy;
  }

  int reference_count() const noexcept { return count_; }

 private:
  error_info_container_impl() = default;
  ~error_info_container_impl() = default;

  std::map<const std::type_info*, std::shared_ptr<error_info_base>, type_identity_less> records_;
  mutable std::string kept_text_;  // the last report built by diagnostic_text
  mutable std::int32_t count_ = 1;  // references; one for the creator
};

}  // namespace exception_detail
}  // namespace ostrel

#endif  // OSTREL_EXCEPTION_ERROR_INFO_HPP
