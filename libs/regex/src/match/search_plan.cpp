// plan_searches: the search plan a pattern gets once its program is finished
// (declared in match/search_setup.hpp): the rule
// set of a search that names none, the flags every search drops, the start
// strategy, the starting case mode, and the characters with which a search at
// the text start can only match empty. Tested by
// tests/regex/match/search_setup_test.cpp.
#include "match/one_pass.hpp"
#include "match/search_setup.hpp"

namespace ostrel {
namespace re_detail {

namespace {

// States an evaluation of a repeat body's first character may pass before it
// answers "may begin" anyway; the body of an ordinary loop needs a few dozen.
constexpr int max_evaluated_states = 256;

// Leftmost-longest (POSIX) rules for a search whose flags name neither rule
// set: the POSIX syntaxes and Perl syntax without extensions, except the
// basic syntax with dot_matches_newline and plain text.
bool posix_rules_by_default(syntax_option options) {
  const syntax_option family = options & syntax_options::family_mask;
  if ((options & (syntax_options::family_mask | syntax_options::disable_perl_extensions)) == 0) return false;
  if (family == syntax_options::basic && (options & syntax_options::dot_matches_newline) != 0) return false;
  return family != syntax_options::literal;
}

start_strategy strategy_of_start_kind(std::uint32_t start_kind) {
  switch (start_kind) {
    case start_kinds::word_starts: return start_strategy::word_starts;
    case start_kinds::line_starts: return start_strategy::line_starts;
    case start_kinds::text_start: return start_strategy::text_start;
    case start_kinds::search_continue: return start_strategy::here_only;
    default: return start_strategy::any_position;
  }
}

bool is_plain_group(const state* s) {
  return (s->kind == state_kind::group_open || s->kind == state_kind::group_close) &&
         as<group_state>(s)->index == group_index::non_capturing;
}

// Past the non-capturing group opens and closes, which only set the case mode;
// null when one of them turns case folding on, since the tests below read
// characters as they are.
const state* skip_plain_groups(const state* s) {
  for (; s != nullptr && is_plain_group(s); s = s->next.pointer)
    if (as<group_state>(s)->icase) return nullptr;
  return s;
}

// The repeat of a pattern that is \A, a repeat allowed no iteration, and the
// end of the program after the repeat's exit; null for any other pattern.
const repeat_state* find_empty_match_repeat(const regex_pattern& pattern) {
  const state* s = skip_plain_groups(pattern.first_state);
  if (s == nullptr || s->kind != state_kind::text_start) return nullptr;
  s = skip_plain_groups(s->next.pointer);
  if (s == nullptr || s->kind != state_kind::repeat) return nullptr;
  const auto* repeat = as<repeat_state>(s);
  if (repeat->min != 0) return nullptr;
  const state* exit = skip_plain_groups(repeat->target.pointer);
  return exit != nullptr && exit->kind == state_kind::program_end ? repeat : nullptr;
}

// Whether the single-character repeat s, which must take at least one
// character, takes c; true where the test is not a plain one.
bool single_repeat_may_take(const repeat_state* s, unsigned char c) {
  const state* body = s->next.pointer;
  switch (s->kind) {
    case state_kind::repeat_literal_char:
      return static_cast<unsigned char>(literal_chars(as<literal_state>(body))[0]) == c;
    case state_kind::repeat_byte_set: return as<byte_set_state>(body)->map[c] != 0;
    default: return true;
  }
}

// Whether a path from s, inside an iteration of loop, could get anywhere
// with c as the character at the text start, the base of a search that sees
// nothing before it: false only when the path certainly fails on its first
// character or before it, having passed nothing but plain groups, branches,
// jumps and the tests evaluated here (so no capture was taken that failing
// would leave its mark from). Every other state, and the end of the budget,
// answer true.
bool may_begin(const state* s, const state* loop, unsigned char c, int& budget) {
  for (; s != nullptr; s = s->next.pointer) {
    if (--budget < 0 || s == loop) return true;
    switch (s->kind) {
      case state_kind::group_open:
      case state_kind::group_close:
        if (!is_plain_group(s) || as<group_state>(s)->icase) return true;
        break;
      case state_kind::text_start:
      case state_kind::line_start: break;  // both hold at the base with nothing before it
      case state_kind::line_end:
        if (c != '\n' && c != '\f' && c != '\r') return false;
        break;
      case state_kind::literal: {
        const auto* l = as<literal_state>(s);
        if (l->length == 0) break;
        return static_cast<unsigned char>(literal_chars(l)[0]) == c;
      }
      case state_kind::byte_set: return as<byte_set_state>(s)->map[c] != 0;
      case state_kind::repeat_literal_char:
      case state_kind::repeat_byte_set: {
        const auto* r = as<repeat_state>(s);
        if (r->min == 0) return true;
        return single_repeat_may_take(r, c);
      }
      case state_kind::jump: return may_begin(as<jump_state>(s)->target.pointer, loop, c, budget);
      case state_kind::branch: {
        const auto* b = as<branch_state>(s);
        return may_begin(b->next.pointer, loop, c, budget) || may_begin(b->target.pointer, loop, c, budget);
      }
      default: return true;
    }
  }
  return true;
}

// For each character c: 1 when a search at the text start whose first
// character is c can only match empty. The matcher would start the repeat,
// fail every way into its body, take the exit (which must accept c) and end
// the match there.
void find_empty_match_chars(const regex_pattern& pattern, std::uint8_t* chars) {
  if (pattern.plan.ignore_case) return;
  const repeat_state* repeat = find_empty_match_repeat(pattern);
  if (repeat == nullptr) return;
  for (unsigned c = 0; c < 256; ++c) {
    const auto ch = static_cast<unsigned char>(c);
    const bool exit_takes_it = (repeat->first_map[ch] & first_map_bits::target_path) != 0;
    if (!exit_takes_it || !may_start_with(pattern, static_cast<char>(ch))) continue;
    int budget = max_evaluated_states;
    chars[c] = may_begin(repeat->next.pointer, repeat, ch, budget) ? 0 : 1;
  }
}

}  // namespace

void plan_searches(regex_pattern& pattern) noexcept {
  search_plan& plan = pattern.plan;
  plan.default_rules = posix_rules_by_default(pattern.flags) ? match_flags::posix_rules : match_flags::perl_rules;
  plan.dropped_flags = pattern.has_cut_verbs ? match_flags::any_match_will_do : match_flags::none;
  plan.strategy = strategy_of_start_kind(pattern.start_kind);
  plan.ignore_case = (pattern.flags & syntax_options::ignore_case) != 0;
  find_empty_match_chars(pattern, plan.empty_match_chars);
  plan_one_pass(pattern);
}

}  // namespace re_detail
}  // namespace ostrel
