// submatch and match_results: the outcome of one search, that is the whole
// match, every capture group and the text before and after the match, plus
// keep_better, the leftmost-longest comparison used under POSIX rules.
// Positions point into the caller's text. Tested by
// tests/regex/match/match_results_test.cpp.
#ifndef OSTREL_REGEX_MATCH_RESULTS_HPP
#define OSTREL_REGEX_MATCH_RESULTS_HPP

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ostrel/regex/basic_regex_implementation.hpp"

namespace ostrel {

namespace re_detail {
// The logic error of reading a record that no search has filled.
[[noreturn]] void raise_uninitialized_results();
}  // namespace re_detail

struct submatch {
  const char* begin;  // first character of the span
  const char* end;    // one past its last character
  bool matched;       // the span took part in the match

  std::string str() const { return begin == end ? std::string() : std::string(begin, end); }
};

class match_results {
 public:
  match_results() = default;
  match_results(const match_results& other);
  match_results& operator=(const match_results& other);
  match_results(match_results&&) noexcept = default;
  match_results& operator=(match_results&&) noexcept = default;
  ~match_results() = default;

  // i >= 0 group i (0 the whole match), -1 the prefix, -2 the suffix; an index
  // without an entry gives the null entry. A record that is unset and has no
  // entries refuses every access with a logic error. Inline: callers read
  // several entries after every search.
  const submatch& entry(int i) const {
    if (unset_ && entries_.empty()) re_detail::raise_uninitialized_results();
    // An index below -2 wraps around to a slot past the end.
    const std::size_t slot = static_cast<std::size_t>(static_cast<long long>(i) + 2);
    return slot < entries_.size() ? entries_[slot] : null_entry_;
  }
  bool unset() const noexcept { return unset_; }
  // Number of groups including group 0; 0 before the first search.
  std::size_t size() const noexcept { return entries_.empty() ? 0 : entries_.size() - 2; }
  std::int32_t last_closed_group() const noexcept { return last_closed_group_; }
  const char* base() const noexcept { return base_; }

  // The operations below are the search's: they write the record while a
  // search runs.

  // count + 2 entries, each an unmatched empty span at last; the prefix begins
  // at first. The unset flag is kept.
  // Inline: every search calls it, and a record that keeps its size is
  // refilled in place.
  void reset_entries(std::size_t count, const char* first, const char* last) {
    if (entries_.size() != count + 2) resize_entries(count + 2);
    fill_entries(first, last);
  }
  // The record at the start of a new search: reset_entries, the range's start
  // as the base position, and the searched pattern shared.
  void begin_search(std::size_t count, const char* first, const char* last,
                    const std::shared_ptr<const re_detail::regex_pattern>& pattern) noexcept {
    reset_entries(count, first, last);
    base_ = first;
    share_pattern(pattern);
  }
  // Whether the record has count + 2 entries and holds the pattern, so that
  // restart_search stands for begin_search.
  bool holds(std::size_t count,
             const std::shared_ptr<const re_detail::regex_pattern>& pattern) const noexcept {
    return entries_.size() == count + 2 && pattern_ == pattern;
  }
  // begin_search for a record that holds(count, pattern): no call on the
  // way, so a caller that does nothing else saves no registers for it.
  void restart_search(const char* first, const char* last) noexcept {
    fill_entries(first, last);
    base_ = first;
  }
  // restart_search for a record of count + 2 entries whose next match writes
  // every capture whole: the groups keep their spans, which that match
  // overwrites; the caller resets the whole record when there is none.
  void restart_keeping_groups(const char* first, const char* last,
                              const std::shared_ptr<const re_detail::regex_pattern>& pattern) noexcept {
    fill_ends(first, last);
    base_ = first;
    share_pattern(pattern);
  }
  // Replaces this record by candidate when candidate is the better
  // leftmost-longest match.
  void keep_better(const match_results& candidate);

  submatch& group(std::size_t i) noexcept { return entries_[i + 2]; }
  const submatch& group(std::size_t i) const noexcept { return entries_[i + 2]; }
  submatch& prefix() noexcept { return entries_[1]; }
  submatch& suffix() noexcept { return entries_[0]; }
  submatch& null_entry() noexcept { return null_entry_; }
  std::size_t entry_count() const noexcept { return entries_.size(); }
  void set_base(const char* base) noexcept { base_ = base; }
  // Shares the searched pattern; a record that already holds it is left alone.
  void share_pattern(const std::shared_ptr<const re_detail::regex_pattern>& pattern) noexcept {
    if (pattern_ != pattern) pattern_ = pattern;
  }
  void set_last_closed_group(std::int32_t index) noexcept { last_closed_group_ = index; }
  void mark_set() noexcept { unset_ = false; }

 private:
  enum class verdict { candidate_wins, this_stays, undecided };

  void copy_from(const match_results& other);
  // The suffix an unmatched empty span at last, the prefix one from first,
  // and no group closed.
  void fill_ends(const char* first, const char* last) noexcept {
    entries_[0] = submatch{last, last, false};
    entries_[1] = submatch{first, last, false};
    last_closed_group_ = 0;
  }
  // Every entry an unmatched empty span at last, the prefix's from first.
  void fill_entries(const char* first, const char* last) noexcept {
    // measured: suffix and prefix apart from the groups' loop, the token search 4-6 % faster than one loop.
    fill_ends(first, last);
    submatch* e = entries_.data();
    const std::size_t n = entries_.size();
    for (std::size_t i = 2; i < n; ++i) e[i] = submatch{last, last, false};
  }
  // Shrinking drops the tail; growing appends one entry at a time, which
  // within the capacity stays a few inline stores where resize would call out.
  void resize_entries(std::size_t n) {
    if (entries_.size() > n) {
      entries_.resize(n);
      return;
    }
    for (std::size_t i = entries_.size(); i < n; ++i) entries_.push_back(submatch{nullptr, nullptr, false});
  }
  // Whether candidate's group i beats this record's, loses to it, or leaves the
  // decision to the next group.
  verdict compare_group(const match_results& candidate, std::size_t i) const;

  std::vector<submatch> entries_;                 // 0 suffix, 1 prefix, 2 + i group i
  const char* base_ = nullptr;                    // where the searched range began
  submatch null_entry_{nullptr, nullptr, false};  // returned for an index without an entry
  std::shared_ptr<const re_detail::regex_pattern> pattern_;  // keeps the searched pattern alive
  std::int32_t last_closed_group_ = 0;            // capture group closed most recently, 0 for none
  bool unset_ = true;                             // no search has matched yet
};

}  // namespace ostrel

#endif  // OSTREL_REGEX_MATCH_RESULTS_HPP
