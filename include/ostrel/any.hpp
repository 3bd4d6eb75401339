// ostrel::any: a copyable holder of one value of any copyable type, or of
// nothing. The GraphML builder interface carries vertex and edge descriptors
// in it. Tested by tests/exception/any_test.cpp.
#ifndef OSTREL_ANY_HPP
#define OSTREL_ANY_HPP

#include <type_traits>
#include <typeinfo>
#include <utility>

#include "ostrel/config.hpp"

namespace ostrel {

class OSTREL_SYMBOL_VISIBLE bad_any_cast : public std::bad_cast {
 public:
  const char* what() const noexcept override {
    return "ostrel::bad_any_cast: failed conversion using ostrel::any_cast";
  }
};

class any {
 public:
  any() noexcept = default;

  template <class T, class V = std::decay_t<T>, class = std::enable_if_t<!std::is_same<V, any>::value>>
  any(T&& value) : content_(new holder<V>(std::forward<T>(value))) {}  // NOLINT: implicit by design

  any(const any& other) : content_(other.content_ ? other.content_->clone() : nullptr) {}
  any(any&& other) noexcept : content_(std::exchange(other.content_, nullptr)) {}
  any& operator=(const any& other) {
    any(other).swap(*this);
    return *this;
  }
  any& operator=(any&& other) noexcept {
    any(std::move(other)).swap(*this);
    return *this;
  }
  template <class T, class V = std::decay_t<T>, class = std::enable_if_t<!std::is_same<V, any>::value>>
  any& operator=(T&& value) {
    any(std::forward<T>(value)).swap(*this);
    return *this;
  }
  ~any() { delete content_; }

  bool empty() const noexcept { return content_ == nullptr; }
  // The held value's type; typeid(void) when empty.
  const std::type_info& type() const noexcept { return content_ ? content_->type() : typeid(void); }
  void swap(any& other) noexcept { std::swap(content_, other.content_); }
  // Where the held value lives, or null when empty: for a reader that asks
  // the processor to fetch it ahead of use. The address stays the same when
  // the holder is moved from, and copies hold theirs elsewhere.
  const void* holder_address() const noexcept { return content_; }

 private:
  // The holder's virtual operations, in slot order: destructor, type identity, clone.
  struct placeholder {
    virtual ~placeholder() = default;
    virtual const std::type_info& type() const noexcept = 0;
    virtual placeholder* clone() const = 0;
  };

  template <class T>
  struct holder final : placeholder {
    template <class U>
    explicit holder(U&& v) : held(std::forward<U>(v)) {}
    const std::type_info& type() const noexcept override { return typeid(T); }
    placeholder* clone() const override { return new holder(held); }
    T held;
  };

  template <class T>
  friend T* any_cast(any*) noexcept;

  placeholder* content_ = nullptr;
};

// The held value, or null when the holder is empty or holds another type.
template <class T>
T* any_cast(any* operand) noexcept {
  // The content test comes first so that the compiler sees the empty holder
  // never reaches the cast; without it g++ -O3 warns of a read through null.
  if (!operand || !operand->content_ || operand->type() != typeid(T)) return nullptr;
  return &static_cast<any::holder<T>*>(operand->content_)->held;
}

template <class T>
const T* any_cast(const any* operand) noexcept {
  return any_cast<T>(const_cast<any*>(operand));
}

// The held value; throws bad_any_cast when the holder is empty or holds another type.
template <class T>
T any_cast(const any& operand) {
  using value_type = std::remove_cv_t<std::remove_reference_t<T>>;
  const value_type* p = any_cast<value_type>(&operand);
  if (!p) throw bad_any_cast();
  return *p;
}

template <class T>
T any_cast(any& operand) {
  using value_type = std::remove_cv_t<std::remove_reference_t<T>>;
  value_type* p = any_cast<value_type>(&operand);
  if (!p) throw bad_any_cast();
  return *p;
}

}  // namespace ostrel

#endif  // OSTREL_ANY_HPP
