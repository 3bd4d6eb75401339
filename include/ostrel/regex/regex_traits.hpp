// The traits object a compiled pattern holds: regex_traits_wrapper over
// regex_traits over cpp_regex_traits, which shares one immutable
// cpp_regex_traits_implementation. Every operation is read-only, so any thread
// may call it. Tested by tests/regex/traits/.
#ifndef OSTREL_REGEX_REGEX_TRAITS_HPP
#define OSTREL_REGEX_REGEX_TRAITS_HPP

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "ostrel/regex/detail/traits/cpp_regex_traits_implementation.hpp"

namespace ostrel {

template <class CharT>
class cpp_regex_traits {
 public:
  using char_type = CharT;
  using string_type = std::basic_string<CharT>;
  using implementation = re_detail::cpp_regex_traits_implementation<CharT>;

  explicit cpp_regex_traits(std::shared_ptr<const implementation> shared) : impl_(std::move(shared)) {}

  re_detail::syntax_kind_type syntax_kind(CharT c) const { return impl_->syntax_kind(c); }
  CharT fold_case(CharT c) const { return impl_->fold_case(c); }
  CharT upper_case(CharT c) const { return impl_->upper_case(c); }
  CharT translate(CharT c, bool icase) const { return impl_->translate(c, icase); }
  bool is_class_member(CharT c, re_detail::class_mask mask) const { return impl_->is_class_member(c, mask); }
  re_detail::class_mask lookup_class_name(const CharT* first, const CharT* last) const {
    return impl_->lookup_class_name(first, last);
  }
  string_type lookup_collating_name(const CharT* first, const CharT* last) const {
    return impl_->lookup_collating_name(first, last);
  }
  string_type sort_key(const CharT* first, const CharT* last) const { return impl_->sort_key(first, last); }
  string_type primary_sort_key(const CharT* first, const CharT* last) const {
    return impl_->primary_sort_key(first, last);
  }
  std::int64_t read_number(const CharT*& cursor, const CharT* end, int radix) const {
    return impl_->read_number(cursor, end, radix);
  }
  std::string error_text(std::int32_t code) const { return impl_->error_text(code); }

  // The shared implementation (for the cache and for patterns that share traits).
  const std::shared_ptr<const implementation>& shared_implementation() const { return impl_; }

 private:
  std::shared_ptr<const implementation> impl_;  // never null
};

template <class CharT, class Implementation = cpp_regex_traits<CharT>>
class regex_traits : public Implementation {
 public:
  using Implementation::Implementation;
};

template <class BaseTraits>
class regex_traits_wrapper : public BaseTraits {
 public:
  using BaseTraits::BaseTraits;
};

namespace re_detail {

// The one traits type the engine is instantiated with.
using pattern_traits = regex_traits_wrapper<regex_traits<char, cpp_regex_traits<char>>>;

}  // namespace re_detail
}  // namespace ostrel

#endif  // OSTREL_REGEX_REGEX_TRAITS_HPP
