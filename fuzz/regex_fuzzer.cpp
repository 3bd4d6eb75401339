// Fuzz target for the pattern engine: compiles a pattern with option bits from
// the input, then searches a subject with match flags from the input.
// Input layout: syntax options (4 bytes, big-endian), match flags (4 bytes),
// pattern length (2 bytes, taken modulo max_pattern_size + 1), the pattern,
// and the rest as the subject. Outcomes other than a compiled pattern or a
// regex_error from compiling, and a result, a limit error (18, 19) or one of the
// documented logic errors from searching, are findings, and so are results
// that point outside the subject.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "fuzz_input.hpp"
#include "ostrel/regex.hpp"

namespace {

constexpr std::size_t max_pattern_size = 1024;
constexpr std::size_t max_subject_size = 1024;
// The matcher's complexity bound grows with pattern length squared times
// subject length; above this product a search may run millions of states
// before it gives up, which slows the fuzzer without reaching new code.
constexpr std::size_t max_work = 4000000;

// The two documented logic errors of a search: captures asked for under POSIX
// rules, and continuing a search from a record that holds no match.
const char* const mixed_rules_text =
    "Usage Error: Can't mix regular expression captures with POSIX matching rules";
const char* const unset_text = "Attempt to access an uninitialized ostrel::match_results<> class.";

bool compile(const std::string& pattern, ostrel::syntax_option options, ostrel::regex& compiled) {
  try {
    compiled.assign(pattern.data(), pattern.data() + pattern.size(), options);
  } catch (const ostrel::regex_error& error) {
    ostrel_fuzz::check(std::strstr(error.what(), "internal error") == nullptr,
                       "internal error while compiling");
    ostrel_fuzz::check(error.code() != 0, "a compile error with code 0");
    ostrel_fuzz::check(error.position() >= 0 && static_cast<std::size_t>(error.position()) <= pattern.size(),
                       "a compile error positioned outside the pattern");
    ostrel_fuzz::check((options & ostrel::syntax_options::report_without_throwing) == 0,
                       "a compile error thrown under report_without_throwing");
    return false;
  }
  ostrel_fuzz::check(compiled.status() != 0 || compiled.mark_count() >= 1,
                     "a compiled pattern without group 0");
  return true;
}

void check_results(const ostrel::match_results& results, const char* first, const char* last) {
  for (std::size_t i = 0; i < results.size(); ++i) {
    const ostrel::submatch& group = results.entry(static_cast<int>(i));
    if (!group.matched) continue;
    ostrel_fuzz::check(group.begin >= first && group.begin <= last && group.end >= first && group.end <= last,
                       "a group outside the subject");
  }
}

void search(const std::string& subject, const ostrel::regex& compiled, ostrel::match_flag flags) {
  // With previous_char_available the caller promises a readable character
  // before the base, so only then does the subject get one in front of it;
  // otherwise any read before the subject is out of bounds and reported.
  const bool before_readable = ostrel::has_flag(flags, ostrel::match_flags::previous_char_available);
  const std::string buffer = before_readable ? "\n" + subject : subject;
  const char* first = buffer.data() + (before_readable ? 1 : 0);
  const char* last = buffer.data() + buffer.size();
  ostrel::match_results results;
  try {
    if (ostrel::find_match(first, last, results, compiled, flags, first)) check_results(results, first, last);
  } catch (const ostrel::regex_error& error) {
    ostrel_fuzz::check(error.code() == 18 || error.code() == 19,
                       "a search error other than the matcher's limits");
  } catch (const std::invalid_argument&) {
    ostrel_fuzz::check(compiled.status() != 0, "a good pattern rejected as invalid");
  } catch (const std::logic_error& error) {
    // Only these two; any other logic error (out_of_range from a bad index, say) is a finding.
    ostrel_fuzz::check(
        std::strcmp(error.what(), mixed_rules_text) == 0 || std::strcmp(error.what(), unset_text) == 0,
        "an undocumented logic error from a search");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ostrel_fuzz::fuzz_input input(data, size);
  const std::uint32_t options = input.take_u32();
  const std::uint32_t flags = input.take_u32();
  const std::size_t high = input.take_byte();
  const std::size_t pattern_size = (high << 8 | input.take_byte()) % (max_pattern_size + 1);
  const std::string pattern = input.take_text(pattern_size);
  const std::string subject = input.take_rest();
  const std::size_t n = subject.empty() ? 1 : subject.size();
  if (subject.size() > max_subject_size || pattern.size() * pattern.size() * n > max_work) return -1;
  ostrel::regex compiled;
  if (compile(pattern, options, compiled)) search(subject, compiled, static_cast<ostrel::match_flag>(flags));
  return 0;
}
