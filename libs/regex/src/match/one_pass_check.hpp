// The one-pass check: whether every state of a program qualifies for a
// one-pass run, and the longest dead way the run would rely on. A one-pass
// run (one_pass.cpp) goes through the text once, taking at each choice the
// single way that can still succeed; the check admits only programs whose
// every choice is settled by the next character, or leaves a second way that
// the matcher would try and drop at once. The plan (one_pass_plan.cpp) then
// turns a program that passes into the steps a run reads.
//
// The rules. A program qualifies when every state it can reach is one of: a
// capturing or non-capturing group's open or close without case folding, a
// literal, a byte set, a set of single characters, any_char, \A, ^, $, a
// jump, the program end, and
//  - a branch whose two ways never both match empty at the range end, and
//    which, on every character with which its first map lets both ways on,
//    reaches from its first way a test that consumes, through states that
//    write nothing, and either has one way dead (below) on the character or
//    begins both ways with literals that no text passes both of;
//  - a greedy single-character repeat (of a literal character, a byte set,
//    a set of single characters or any_char) whose way out is ruled out by
//    the repeat's first map or dead on every character the body takes, or
//    whose way out is bound to succeed (below);
//  - a lazy single-character repeat whose way out reaches one test through
//    states that write nothing, and is bound to succeed after it;
//  - a generic repeat whose body cannot match empty and holds no generic
//    repeat, and whose body and way out never share a first character, or
//    whose way out is bound to succeed and whose body captures nothing.
// A way is dead on a character when it fails on it before consuming it or
// writing anything failing leaves behind (fails_at_once). A way out is bound
// to succeed when it passes only group closes, jumps and repeats allowed no
// iteration on its way to the program end: its first map holds every
// character, so each such repeat either leaves or iterates with its way out
// kept, and nothing on it can fail but an iteration.
//
// For example \A(?:ab|cd)+x qualifies: at each choice the next character
// says whether an iteration or the way out goes on. \A(?:ab|ac) does not: on
// a both alternatives go on, and which one matches is known only one
// character later.
//
// Every walk marks the states it has seen, so the check costs time linear in
// the program (a few walks of at most one_pass_walk_budget states per state
// and character). Private to the library; tested through the one-pass run by
// tests/regex/match/one_pass_test.cpp.
#ifndef OSTREL_LIBS_REGEX_SRC_MATCH_ONE_PASS_CHECK_HPP
#define OSTREL_LIBS_REGEX_SRC_MATCH_ONE_PASS_CHECK_HPP

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ostrel/regex/basic_regex_implementation.hpp"

namespace ostrel {
namespace re_detail {

bool is_single_repeat(state_kind kind);

// A set of a program's states, one bit per place a state may start: states
// start at multiples of state_alignment in the program's buffer. Once
// complete, it numbers its members in program order.
class state_set {
 public:
  explicit state_set(const regex_pattern& pattern);

  // Adds s; false when it was in the set already.
  bool insert(const state* s);
  void erase(const state* s);
  bool contains(const state* s) const;
  // Numbers the members in program order; the set must not change after.
  void number_members();
  // The number of s, a member, after number_members: the members before it.
  std::size_t number_of(const state* s) const;
  // The members in program order.
  std::vector<const state*> members() const;

 private:
  std::size_t place_of(const state* s) const;

  const char* program_;                 // the program's first byte
  std::vector<std::uint64_t> bits_;     // one bit per place
  std::vector<std::uint32_t> before_;   // per word of bits_, the members in earlier words
};

// The states a walk from the program's first state reaches, each once: a
// single-character repeat goes on at its way out (its body is tested in
// place), a jump at its target, a branch or generic repeat at both ways.
// They are put in found.
void collect_reachable_states(const regex_pattern& pattern, state_set& found);

// Decides whether every state of a program qualifies, and measures the
// longest dead way it relies on: the states the matcher visits when it
// resumes such a way, which the bound on its visits must allow for.
class one_pass_check {
 public:
  explicit one_pass_check(const regex_pattern& pattern) : pattern_(pattern), seen_(pattern) {}

  bool qualifies(const state* s);
  std::uint64_t longest_dead_way() const noexcept { return longest_dead_way_; }
  // Marks in dead (256 entries) the characters on which the body of the
  // generic repeat s is dead.
  void mark_dead_body(const repeat_state* s, std::uint8_t* dead) const;

 private:
  bool branch_qualifies(const branch_state* s);
  const state* clean_first_test(const state* s, char c);
  bool single_repeat_qualifies(const repeat_state* s);
  bool lazy_single_qualifies(const repeat_state* s);
  bool generic_repeat_qualifies(const repeat_state* s);
  bool body_can_match_empty(const repeat_state* s);
  bool body_is_plain(const repeat_state* s, bool& captures);
  bool is_dead_way(const state* s, char c);
  bool fails_at_once(const state* s, char c, std::size_t& steps) const;
  void forget_seen();

  const regex_pattern& pattern_;
  state_set seen_;                       // the states one walk of a repeat's body has seen
  std::vector<const state*> seen_list_;  // the same states, to clear the set after the walk
  std::uint64_t longest_dead_way_ = 0;   // the most states any dead way relied on takes
};

}  // namespace re_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_REGEX_SRC_MATCH_ONE_PASS_CHECK_HPP
