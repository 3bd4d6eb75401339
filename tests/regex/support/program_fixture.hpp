// TEST-ONLY: a fresh pattern object with the global locale's traits, and a
// program builder that tests drive by hand, with helpers for the links the
// parser would otherwise set (jump and branch targets as byte distances).
#ifndef OSTREL_TESTS_REGEX_SUPPORT_PROGRAM_FIXTURE_HPP
#define OSTREL_TESTS_REGEX_SUPPORT_PROGRAM_FIXTURE_HPP

#include <cstddef>
#include <cstdint>
#include <locale>
#include <memory>
#include <string>

#include "ostrel/regex/basic_regex_implementation.hpp"
#include "program/program_builder.hpp"
#include "traits/traits_cache.hpp"

namespace ostrel_test {

inline std::unique_ptr<ostrel::re_detail::regex_pattern> make_pattern(ostrel::syntax_option flags = 0,
                                                                      const std::locale& locale = std::locale()) {
  namespace rd = ostrel::re_detail;
  auto pattern = std::make_unique<rd::regex_pattern>();
  pattern->traits = std::make_shared<const rd::pattern_traits>(rd::acquire_traits(locale));
  pattern->flags = flags;
  pattern->mark_count = 1;
  return pattern;
}

// A builder whose protected state tests may read, with helpers to lay out
// programs the way the parser does.
class hand_builder : public ostrel::re_detail::program_builder {
 public:
  using program_builder::program_builder;
  using state_kind = ostrel::re_detail::state_kind;

  // Where the next state will start.
  std::size_t next_offset() const {
    const std::size_t size = program_size();
    return (size + 7) / 8 * 8;
  }
  std::size_t group(state_kind kind, std::int32_t index) {
    auto* s = push<ostrel::re_detail::group_state>(kind);
    s->index = index;
    s->icase = case_mode_;
    return last_state_offset();
  }
  std::size_t open(std::int32_t index) { return group(state_kind::group_open, index); }
  std::size_t close(std::int32_t index) { return group(state_kind::group_close, index); }
  // A new literal, even right after another one (the parser splits literals
  // the same way before a quantifier).
  std::size_t literal(const std::string& text) {
    push<ostrel::re_detail::literal_state>(state_kind::literal);
    const std::size_t offset = last_state_offset();
    for (char c : text) push_literal_char(c);
    return offset;
  }
  std::size_t plain(state_kind kind) {
    push<ostrel::re_detail::state>(kind);
    return last_state_offset();
  }
  std::size_t any(std::uint8_t newline_mode = 1) {
    push<ostrel::re_detail::any_char_state>(state_kind::any_char)->newline_mode = newline_mode;
    return last_state_offset();
  }
  // A jump, branch or repeat whose target is set later with link.
  std::size_t jump() {
    push<ostrel::re_detail::jump_state>(state_kind::jump);
    return last_state_offset();
  }
  std::size_t branch() {
    push<ostrel::re_detail::branch_state>(state_kind::branch);
    return last_state_offset();
  }
  std::size_t repeat(std::uint64_t min, std::uint64_t max, bool greedy = true) {
    auto* r = push<ostrel::re_detail::repeat_state>(state_kind::repeat);
    r->min = min;
    r->max = max;
    r->greedy = greedy;
    return last_state_offset();
  }
  void link(std::size_t from, std::size_t to) {
    static_cast<ostrel::re_detail::jump_state*>(state_at(from))->target.distance =
        static_cast<std::ptrdiff_t>(to) - static_cast<std::ptrdiff_t>(from);
  }
  // body, then the loop jump back to the repeat; the repeat's target is the
  // state pushed next.
  template <class Body>
  std::size_t repeat_of(std::uint64_t min, std::uint64_t max, Body body, bool greedy = true) {
    const std::size_t r = repeat(min, max, greedy);
    body();
    link(jump(), r);
    link(r, next_offset());
    return r;
  }
  // (?<=...) or (?<!...): group_open, jump to the close, look_behind_step, body, group_close.
  template <class Body>
  void look_behind(bool positive, Body body) {
    const std::int32_t index = positive ? -1 : -2;
    open(index);
    const std::size_t j = jump();
    plain(state_kind::look_behind_step);
    body();
    link(j, close(index));
  }
  std::size_t recurse(std::int32_t target) {
    auto* r = push<ostrel::re_detail::recurse_call_state>(state_kind::recurse_call);
    r->target.group = target;
    return last_state_offset();
  }
  void finish() { finish_program(text_.data(), text_.data() + text_.size()); }
  void set_text(const std::string& text) { text_ = text; }

  bool has_back_references() const { return has_back_references_; }
  std::int32_t repeat_counter() const { return repeat_counter_; }

 private:
  std::string text_ = "pattern";
};

}  // namespace ostrel_test

#endif  // OSTREL_TESTS_REGEX_SUPPORT_PROGRAM_FIXTURE_HPP
