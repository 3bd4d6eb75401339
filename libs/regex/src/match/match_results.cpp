// match_results: copying, the error of reading a record no search has
// filled, and the leftmost-longest comparison keep_better. Declared in
// include/ostrel/regex/match_results.hpp; tested by
// tests/regex/match/match_results_test.cpp.
#include "ostrel/regex/match_results.hpp"

#include <stdexcept>

#include "ostrel/exception/wrapexcept.hpp"

namespace ostrel {

namespace {

// Keeps the best of several matches found for one search. Under posix_, match_program_end hands
// every complete match to keep_better, which walks the groups in order and lets compare_group
// settle each; the first group that is not a tie decides. A winning candidate replaces the whole
// record through copy_from, so groups of two matches never mix.
constexpr const char* uninitialized_results_text =
    "Attempt to access an uninitialized ostrel::match_results<> class.";

}  // namespace

match_results::match_results(const match_results& other) { copy_from(other); }

match_results& match_results::operator=(const match_results& other) {
  if (this != &other) copy_from(other);
  return *this;
}

// An unset record's base and null entry carry nothing, so they are not taken over.
void match_results::copy_from(const match_results& other) {
  entries_ = other.entries_;
  if (!other.unset_) {
    base_ = other.base_;
    null_entry_ = other.null_entry_;
  }
  pattern_ = other.pattern_;
  last_closed_group_ = other.last_closed_group_;
  unset_ = other.unset_;
}

void re_detail::raise_uninitialized_results() { throw_wrapped(std::logic_error(uninitialized_results_text)); }

// The order of the tests matters: a begin equal to entries_[0].end loses to any other begin before
// the leftmost rule is applied, and length counts only between equal begins. With this group at
// 2..5, a candidate at 2..7 wins by 5 characters to 3, and one at 1..2 wins by its begin alone.
match_results::verdict match_results::compare_group(const match_results& candidate, std::size_t i) const {
  const char* end = entries_[0].end;
  const submatch& p1 = group(i);
  const submatch& p2 = candidate.group(i);
  auto by_matched = [&] {
    if (!p1.matched && p2.matched) return verdict::candidate_wins;
    if (p1.matched && !p2.matched) return verdict::this_stays;
    return verdict::undecided;
  };
  if (p1.begin == end) {
    if (p2.begin != end) return verdict::candidate_wins;
    return by_matched();
  }
  if (p2.begin == end) return verdict::this_stays;
  if (p1.begin != p2.begin)
    return p2.begin < p1.begin ? verdict::candidate_wins : verdict::this_stays;
  const auto len1 = p1.end - p1.begin;
  const auto len2 = p2.end - p2.begin;
  if (len1 != len2) {
    if (len2 > len1 || (!p1.matched && p2.matched)) return verdict::candidate_wins;
    return verdict::this_stays;
  }
  return by_matched();
}

void match_results::keep_better(const match_results& candidate) {
  if (unset_) {
    *this = candidate;
    return;
  }
  const std::size_t groups = size() < candidate.size() ? size() : candidate.size();
  for (std::size_t i = 0; i < groups; ++i) {
    const verdict v = compare_group(candidate, i);
    if (v == verdict::candidate_wins) {
      *this = candidate;
      return;
    }
    // A full tie falls out of the loop and leaves the earlier match in place.
    if (v == verdict::this_stays) return;
  }
}

}  // namespace ostrel
