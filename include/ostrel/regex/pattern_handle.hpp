// regex: the handle through which callers hold a compiled pattern. Copies
// share one immutable pattern object (reference counted, safe to copy and
// release from many threads at once); the object dies with its last handle,
// search or result record. Compilation itself is re_detail::compile.
#ifndef OSTREL_REGEX_PATTERN_HANDLE_HPP
#define OSTREL_REGEX_PATTERN_HANDLE_HPP

#include <cstddef>
#include <memory>
#include <string>

#include "ostrel/regex/basic_regex_implementation.hpp"
#include "ostrel/regex/syntax_option.hpp"

namespace ostrel {

class regex;

namespace re_detail {
// Compiles [first, last) into a new pattern object and, on success (or with
// report_without_throwing), makes the handle share it; on an error the handle
// keeps what it had.
void compile(regex& handle, const char* first, const char* last, syntax_option flags);
}  // namespace re_detail

class regex {
 public:
  regex() = default;  // an empty handle
  regex(const char* first, const char* last, syntax_option flags = 0) { assign(first, last, flags); }
  explicit regex(const std::string& text, syntax_option flags = 0) {
    assign(text.data(), text.data() + text.size(), flags);
  }

  regex& assign(const char* first, const char* last, syntax_option flags = 0) {
    re_detail::compile(*this, first, last, flags);
    return *this;
  }

  bool empty() const { return pattern_ == nullptr; }
  int status() const { return pattern_ ? pattern_->status : 0; }
  std::size_t mark_count() const { return pattern_ ? static_cast<std::size_t>(pattern_->mark_count) : 0; }

  // The shared pattern object, or null for an empty handle.
  const std::shared_ptr<const re_detail::regex_pattern>& pattern() const { return pattern_; }

 private:
  friend void re_detail::compile(regex&, const char*, const char*, syntax_option);

  std::shared_ptr<const re_detail::regex_pattern> pattern_;  // null when empty
};

}  // namespace ostrel

#endif  // OSTREL_REGEX_PATTERN_HANDLE_HPP
