// fixed_width_measure: the width of a look-behind's body, and the
// specialisation of single-state repeats it shares with compute_branch_maps.
// Alternatives are evaluated on an explicit stack, and the width of each
// branch is remembered, so a look-behind with many alternatives costs time
// linear in its states and no native stack. A call inside the body is as wide
// as the group it calls, measured once for the whole program; a group that
// calls itself, directly or through others, has no fixed width. Tested by
// tests/regex/program/finish_program_test.cpp and, for calls, by
// tests/regex/match/control_test.cpp.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "limits.hpp"
#include "program/program_builder.hpp"

namespace ostrel {
namespace re_detail {
namespace {

constexpr std::int64_t not_fixed = -1;
constexpr std::int64_t widest = 2147483647;

// The single-character kind a repeat of the body state becomes, or repeat.
state_kind single_state_kind(const state* body) {
  switch (body->kind) {
    case state_kind::literal:
      return as<literal_state>(body)->length == 1 ? state_kind::repeat_literal_char : state_kind::repeat;
    case state_kind::any_char:
      return state_kind::repeat_any_char;
    case state_kind::byte_set:
      return state_kind::repeat_byte_set;
    case state_kind::class_set:
      return as<class_set_state>(body)->singles_only ? state_kind::repeat_class_set : state_kind::repeat;
    default:
      return state_kind::repeat;
  }
}

bool add_width(std::int64_t& sum, std::int64_t amount) {
  if (amount > widest - sum) return false;
  sum += amount;
  return true;
}

}  // namespace

// Walks from s, summing widths, until the end of the look-behind (or of the
// group stop_group, when one is being measured for a call), a width that is
// not fixed, or a branch. max_steps guards against a malformed cycle.
fixed_width_measure::walk_end fixed_width_measure::walk_linear(state* s, std::size_t max_steps,
                                                               std::int32_t stop_group) {
  std::int64_t sum = 0;
  for (std::size_t step = 0; s != nullptr && step < max_steps; ++step) {
    switch (s->kind) {
      case state_kind::group_open: {
        const std::int32_t index = as<group_state>(s)->index;
        if (index == group_index::positive_look || index == group_index::negative_look) {
          s = as<jump_state>(s->next.pointer)->target.pointer->next.pointer;
        } else if (index == group_index::atomic) {
          s = s->next.pointer->next.pointer;
        } else {
          s = s->next.pointer;
        }
        continue;
      }
      case state_kind::group_close: {
        const std::int32_t index = as<group_state>(s)->index;
        if (index == group_index::positive_look || index == group_index::negative_look) return {sum, nullptr};
        if (index > 0 && index == stop_group) return {sum, nullptr};
        break;
      }
      case state_kind::program_end:
        // The whole pattern, group 0, ends here and has no close of its own.
        return {stop_group == 0 ? sum : not_fixed, nullptr};
      case state_kind::recurse_call: {
        const std::int64_t width = called_width(as<recurse_call_state>(s));
        if (width == not_fixed || !add_width(sum, width)) return {not_fixed, nullptr};
        break;
      }
      case state_kind::literal:
        if (!add_width(sum, as<literal_state>(s)->length)) return {not_fixed, nullptr};
        break;
      case state_kind::any_char:
      case state_kind::byte_set:
        if (!add_width(sum, 1)) return {not_fixed, nullptr};
        break;
      case state_kind::class_set:
        if (!as<class_set_state>(s)->singles_only || !add_width(sum, 1)) return {not_fixed, nullptr};
        break;
      case state_kind::back_reference:
      case state_kind::grapheme:
      case state_kind::look_behind_step:
        return {not_fixed, nullptr};
      case state_kind::jump:
        s = as<jump_state>(s)->target.pointer;
        continue;
      case state_kind::branch:
        return {sum, as<branch_state>(s)};
      case state_kind::repeat:
      case state_kind::repeat_any_char:
      case state_kind::repeat_literal_char:
      case state_kind::repeat_byte_set:
      case state_kind::repeat_class_set: {
        auto* r = as<repeat_state>(s);
        if (r->kind == state_kind::repeat) r->kind = specialised_repeat_kind(r);
        if (r->kind == state_kind::repeat) return {not_fixed, nullptr};
        if (r->kind == state_kind::repeat_class_set && !as<class_set_state>(r->next.pointer)->singles_only) {
          return {not_fixed, nullptr};
        }
        if (r->min != r->max || r->min > static_cast<std::uint64_t>(widest) ||
            !add_width(sum, static_cast<std::int64_t>(r->min))) {
          return {not_fixed, nullptr};
        }
        s = r->target.pointer;
        continue;
      }
      default:
        break;
    }
    s = s->next.pointer;
  }
  return {not_fixed, nullptr};
}

std::int64_t fixed_width_measure::called_width(const recurse_call_state* call) {
  const auto* target = as<group_state>(call->target.pointer);
  const std::int32_t group = target->index;
  const auto known = group_widths_.find(group);
  if (known != group_widths_.end()) return known->second;
  if (call_depth_ >= max_look_behind_call_depth) return not_fixed;
  // Entered as not fixed, so that a group that calls itself has no width.
  group_widths_.emplace(group, not_fixed);
  ++call_depth_;
  const std::int64_t width = chain_width(target->next.pointer, group);
  --call_depth_;
  group_widths_[group] = width;
  return width;
}

state_kind specialised_repeat_kind(const repeat_state* r) {
  const state* body = r->next.pointer;
  if (body == nullptr) return state_kind::repeat;
  const state* loop = body->next.pointer;
  if (loop == nullptr || loop->kind != state_kind::jump || loop->next.pointer != r->target.pointer) {
    return state_kind::repeat;
  }
  return single_state_kind(body);
}

std::int64_t fixed_width_measure::look_behind_width(state* body) {
  return chain_width(body, group_index::positive_look);
}

std::int64_t fixed_width_measure::chain_width(state* start, std::int32_t stop_group) {
  // A branch whose alternatives are being measured, and the width of the chain
  // up to it.
  struct pending_branch {
    branch_state* branch;
    std::int64_t sum;
    bool first_known;   // the first alternative has been measured
    std::int64_t first;  // its width
  };
  // Only a malformed program (a cycle) could make one walk this long.
  constexpr std::size_t max_steps = std::size_t{1} << 26;
  const auto combine = [](std::int64_t sum, std::int64_t width) {
    return width == not_fixed || width > widest - sum ? not_fixed : sum + width;
  };
  std::unordered_map<const state*, std::int64_t> branch_width;  // width from each measured branch on
  std::vector<pending_branch> pending;
  state* from = start;
  while (true) {
    const walk_end end = walk_linear(from, max_steps, stop_group);
    std::int64_t value = end.width;
    if (end.branch != nullptr) {
      const auto known = branch_width.find(end.branch);
      if (known == branch_width.end()) {
        // Entered as not fixed, so that a malformed cycle back to it ends.
        branch_width.emplace(end.branch, not_fixed);
        pending.push_back({end.branch, end.width, false, 0});
        from = end.branch->next.pointer;
        continue;
      }
      value = combine(end.width, known->second);
    }
    // Hand the finished chain's width to the branch waiting for it.
    while (true) {
      if (pending.empty()) return value;
      pending_branch& waiting = pending.back();
      if (!waiting.first_known) {
        waiting.first_known = true;
        waiting.first = value;
        from = waiting.branch->target.pointer;
        break;
      }
      const std::int64_t both = waiting.first == value ? value : not_fixed;
      branch_width[waiting.branch] = both;
      value = combine(waiting.sum, both);
      pending.pop_back();
    }
  }
}

}  // namespace re_detail
}  // namespace ostrel
