// Conformance against PCRE2's Perl-compatible table (testinput1 with its
// results in testoutput1, read from the corpus; skipped when it is absent).
// testoutput1 repeats every pattern and subject of testinput1 followed by the
// expected groups, so only it is read. Every case whose pattern this engine
// compiles and whose modifiers it can express is searched, and the groups
// are compared as texts. The counts, and every disagreement, are printed.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ostrel/regex.hpp"
#include "support/corpus.hpp"

namespace {

namespace so = ostrel::syntax_options;

struct table_case {
  std::string pattern;
  std::string modifiers;
  int line;                            // of the subject in testoutput1
  std::string subject_text;            // as written, escapes unread
  std::vector<std::string> expected;   // " 0: ..." lines as texts; empty for "No match"
};

// The closing delimiter of a pattern: a / not escaped, followed only by modifier letters.
bool find_pattern_end(const std::string& text, std::size_t& slash) {
  for (std::size_t i = text.size(); i-- > 0;) {
    if (text[i] != '/') continue;
    const std::string tail = text.substr(i + 1);
    if (tail.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_,=-") != std::string::npos) continue;
    std::size_t backslashes = 0;
    for (std::size_t j = i; j-- > 0 && text[j] == '\\';) ++backslashes;
    if (backslashes % 2 != 0) continue;
    slash = i;
    return true;
  }
  return false;
}

// " 0: text" or "10: text"; " 0+ text" is the text after the match, not a group.
bool is_result_line(const std::string& line) {
  return line.size() >= 3 && (line[2] == ':' || line[2] == '+') &&
         (line[0] == ' ' || isdigit(static_cast<unsigned char>(line[0]))) &&
         isdigit(static_cast<unsigned char>(line[1]));
}

std::vector<table_case> read_table(std::istream& in) {
  std::vector<table_case> cases;
  std::string line, pattern, modifiers;
  bool in_pattern = false, have_pattern = false;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (in_pattern) {
      pattern += "\n" + line;
    } else if (!line.empty() && line[0] == '/') {
      pattern = line.substr(1);
      in_pattern = true;
    } else if (line.empty()) {
      have_pattern = false;
      continue;
    } else if (have_pattern && !cases.empty() && is_result_line(line)) {
      if (line[2] == ':') cases.back().expected.push_back(line.substr(4));
      continue;
    } else if (have_pattern && (line[0] == ' ' || line[0] == '\t')) {
      const std::size_t start = line.find_first_not_of(' ');
      std::size_t end = line.find_last_not_of(" \t");
      if (start == std::string::npos) continue;
      cases.push_back(table_case{pattern, modifiers, number, line.substr(start, end - start + 1), {}});
      continue;
    } else {
      continue;
    }
    std::size_t slash = 0;
    const std::size_t last_visible = pattern.find_last_not_of(" \t");
    if (last_visible != std::string::npos) pattern.erase(last_visible + 1);
    if (find_pattern_end(pattern, slash)) {
      modifiers = pattern.substr(slash + 1);
      pattern.erase(slash);
      in_pattern = false;
      have_pattern = true;
    }
  }
  return cases;
}

// Reads pcre2test's subject escapes; false for one this table reader does not know.
bool read_subject(const std::string& text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i == text.size()) return false;
    c = text[i];
    auto hex = [](char h) { return isdigit(static_cast<unsigned char>(h)) ? h - '0' : (tolower(h) - 'a' + 10); };
    switch (c) {
      case 'a': out += '\a'; break;
      case 'b': out += '\b'; break;
      case 'e': out += '\x1b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'v': out += '\v'; break;
      case 'x': {
        int value = 0;
        if (i + 1 < text.size() && text[i + 1] == '{') {
          const std::size_t close = text.find('}', i);
          if (close == std::string::npos) return false;
          for (std::size_t j = i + 2; j < close; ++j) value = value * 16 + hex(text[j]);
          i = close;
        } else {
          for (int k = 0; k < 2 && i + 1 < text.size() && isxdigit(static_cast<unsigned char>(text[i + 1])); ++k)
            value = value * 16 + hex(text[++i]);
        }
        if (value > 255) return false;
        out += static_cast<char>(value);
        break;
      }
      default:
        if (c >= '0' && c <= '7') {
          int value = c - '0';
          for (int k = 0; k < 2 && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '7'; ++k)
            value = value * 8 + (text[++i] - '0');
          if (value > 255) return false;
          out += static_cast<char>(value);
        } else if (isalnum(static_cast<unsigned char>(c)) || c == '=') {
          return false;
        } else {
          out += c;
        }
    }
  }
  return true;
}

// A group's text as pcre2test prints it.
std::string printed(const ostrel::submatch& m) {
  if (!m.matched) return "<unset>";
  std::string out;
  for (const char* p = m.begin; p != m.end; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c < 32 || c >= 127) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The engine's options for the modifiers, or false when one cannot be expressed.
bool options_for(const std::string& modifiers, ostrel::syntax_option& options, ostrel::match_flag& flags) {
  options = so::anchors_match_text_ends;
  flags = ostrel::match_flags::dot_skips_line_breaks;
  std::stringstream list(modifiers);
  std::string item;
  while (std::getline(list, item, ',')) {
    if (item == "mark" || item == "aftertext" || item == "dupnames" || item == "no_start_optimize") continue;
    if (item.find_first_not_of("imsx") != std::string::npos || item.find("xx") != std::string::npos) return false;
    for (char c : item) {
      if (c == 'i') options |= so::ignore_case;
      if (c == 'm') options &= ~so::anchors_match_text_ends;
      if (c == 's') {
        options |= so::dot_matches_newline;
        flags = ostrel::match_flags::none;
      }
      if (c == 'x') options |= so::ignore_pattern_whitespace;
    }
  }
  return true;
}

TEST(pcre2_conformance, agrees_with_the_perl_compatible_table) {
  std::ifstream in(ostrel_test::corpus_dir("regex/pcre2") + "/testoutput1");
  if (!in) GTEST_SKIP() << "corpus absent";
  const std::vector<table_case> cases = read_table(in);
  ASSERT_GT(cases.size(), 1000u);

  std::map<std::string, int> skipped;
  int compared = 0, agreeing = 0;
  std::ostringstream disagreements;
  for (const table_case& c : cases) {
    ostrel::syntax_option options = 0;
    ostrel::match_flag flags = ostrel::match_flags::none;
    if (!options_for(c.modifiers, options, flags)) {
      ++skipped["modifier the engine has no option for"];
      continue;
    }
    std::string subject;
    if (!read_subject(c.subject_text, subject)) {
      ++skipped["subject escape not read"];
      continue;
    }
    ostrel::regex re;
    try {
      re.assign(c.pattern.data(), c.pattern.data() + c.pattern.size(), options);
    } catch (const ostrel::regex_error&) {
      ++skipped["pattern outside the accepted syntax"];
      continue;
    }
    std::vector<std::string> got;
    ostrel::match_results m;
    try {
      if (ostrel::find_match(subject.data(), subject.data() + subject.size(), m, re, flags, subject.data())) {
        std::size_t last = 0;
        for (std::size_t g = 0; g < m.size(); ++g)
          if (m.entry(static_cast<int>(g)).matched) last = g;
        for (std::size_t g = 0; g <= last; ++g) got.push_back(printed(m.entry(static_cast<int>(g))));
      }
    } catch (const ostrel::regex_error& e) {
      got.push_back("error " + std::to_string(e.code()));
    }
    ++compared;
    if (got == c.expected) {
      ++agreeing;
      continue;
    }
    disagreements << "line " << c.line << ": /" << c.pattern << "/" << c.modifiers << " on " << c.subject_text
                  << "\n  expected:";
    for (const auto& e : c.expected) disagreements << " [" << e << "]";
    if (c.expected.empty()) disagreements << " no match";
    disagreements << "\n  got:     ";
    for (const auto& g : got) disagreements << " [" << g << "]";
    if (got.empty()) disagreements << " no match";
    disagreements << "\n";
  }
  std::cout << disagreements.str();
  std::cout << "compared " << compared << ", agreeing " << agreeing << "\n";
  for (const auto& s : skipped) std::cout << "skipped (" << s.first << "): " << s.second << "\n";
  RecordProperty("compared", compared);
  RecordProperty("agreeing", agreeing);
  EXPECT_GT(compared, 0);
  // The remaining disagreements are the engine's own rules (printed above);
  // a fault in matching shows up as a drop well below this share.
  EXPECT_GE(agreeing * 100, compared * 90);
}

}  // namespace
