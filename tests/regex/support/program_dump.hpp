// TEST-ONLY: renders a finished program as text, one short line per state, so
// that program tests state the expected program as a list of lines. Not for
// production use: it trusts the program to be well formed.
//
// Line format: "<n> <kind> <fields>", n the state's place in the chain (from 0):
//   group_open 1 [icase]          group_close -3        literal "ab\x00"
//   any_char 1 (newline mode)     back_reference 2 [icase]
//   class_set s=1 r=0 e=0 [negate] [singles]          byte_set a-c_
//   jump ->4   branch ->4   repeat 0..inf ->4 id=0 [lazy] [leading]
//   look_behind_step 2   condition_test 1   case_switch [icase]
//   recurse_call ->0 link=0   cut_verb 1   and the bare kind for the others.
// describe_map renders a first map restricted to some bits: "none", "all", or
// the marked characters with runs of three or more as "a-c".
#ifndef OSTREL_TESTS_REGEX_SUPPORT_PROGRAM_DUMP_HPP
#define OSTREL_TESTS_REGEX_SUPPORT_PROGRAM_DUMP_HPP

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ostrel/regex/basic_regex_implementation.hpp"
#include "ostrel/regex/detail/program/state.hpp"

namespace ostrel_test {

namespace rd = ostrel::re_detail;

inline const char* state_kind_name(rd::state_kind kind) {
  static const char* const names[rd::state_kind_count] = {
      "group_open", "group_close", "literal", "line_start", "line_end", "any_char", "program_end",
      "word_boundary", "not_word_boundary", "word_start", "word_end", "text_start", "text_end",
      "back_reference", "class_set", "byte_set", "jump", "branch", "repeat", "grapheme",
      "text_end_or_final_newline", "search_continue", "repeat_any_char", "repeat_literal_char",
      "repeat_byte_set", "repeat_class_set", "look_behind_step", "condition_test", "case_switch",
      "recurse_call", "fail_verb", "accept_verb", "cut_verb", "then_verb"};
  const auto index = static_cast<std::uint32_t>(kind);
  return index < rd::state_kind_count ? names[index] : "?";
}

inline std::string printable_char(unsigned char c) {
  if (c >= 0x21 && c < 0x7f && c != '\\' && c != '"') return std::string(1, static_cast<char>(c));
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
  return buffer;
}

inline std::string describe_map(const std::uint8_t* map, std::uint8_t bits) {
  std::vector<bool> marked(256);
  int count = 0;
  for (int j = 0; j < 256; ++j) {
    marked[j] = (map[j] & bits) != 0;
    count += marked[j] ? 1 : 0;
  }
  if (count == 0) return "none";
  if (count == 256) return "all";
  std::string out;
  for (int j = 0; j < 256;) {
    if (!marked[j]) {
      ++j;
      continue;
    }
    int k = j;
    while (k + 1 < 256 && marked[k + 1]) ++k;
    if (k - j >= 2) {
      out += printable_char(static_cast<unsigned char>(j)) + "-" + printable_char(static_cast<unsigned char>(k));
    } else {
      for (int c = j; c <= k; ++c) out += printable_char(static_cast<unsigned char>(c));
    }
    j = k + 1;
  }
  return out;
}

// The chain of a finished program, first state first.
inline std::vector<const rd::state*> program_chain(const rd::regex_pattern& pattern) {
  std::vector<const rd::state*> chain;
  for (const rd::state* s = pattern.first_state; s != nullptr; s = s->next.pointer) chain.push_back(s);
  return chain;
}

inline std::string dump_state(const rd::state* s, const std::map<const rd::state*, std::size_t>& place) {
  auto target = [&](const rd::state* t) {
    auto found = place.find(t);
    return found == place.end() ? std::string("->?") : "->" + std::to_string(found->second);
  };
  std::string line = state_kind_name(s->kind);
  switch (s->kind) {
    case rd::state_kind::group_open:
    case rd::state_kind::group_close: {
      const auto* g = rd::as<rd::group_state>(s);
      line += " " + std::to_string(g->index) + (g->icase ? " icase" : "");
      break;
    }
    case rd::state_kind::literal: {
      const auto* l = rd::as<rd::literal_state>(s);
      line += " \"";
      for (std::uint32_t i = 0; i < l->length; ++i) line += printable_char(static_cast<unsigned char>(rd::literal_chars(l)[i]));
      line += "\"";
      break;
    }
    case rd::state_kind::any_char:
      line += " " + std::to_string(rd::as<rd::any_char_state>(s)->newline_mode);
      break;
    case rd::state_kind::back_reference: {
      const auto* b = rd::as<rd::back_reference_state>(s);
      line += " " + std::to_string(b->index) + (b->icase ? " icase" : "");
      break;
    }
    case rd::state_kind::class_set: {
      const auto* c = rd::as<rd::class_set_state>(s);
      line += " s=" + std::to_string(c->single_count) + " r=" + std::to_string(c->range_count) +
              " e=" + std::to_string(c->equivalence_count) + (c->negate ? " negate" : "") +
              (c->singles_only ? " singles" : "");
      break;
    }
    case rd::state_kind::byte_set:
      line += " " + describe_map(rd::as<rd::byte_set_state>(s)->map, 1);
      break;
    case rd::state_kind::jump:
    case rd::state_kind::branch:
      line += " " + target(rd::as<rd::jump_state>(s)->target.pointer);
      break;
    case rd::state_kind::repeat:
    case rd::state_kind::repeat_any_char:
    case rd::state_kind::repeat_literal_char:
    case rd::state_kind::repeat_byte_set:
    case rd::state_kind::repeat_class_set: {
      const auto* r = rd::as<rd::repeat_state>(s);
      line += " " + std::to_string(r->min) + ".." +
              (r->max == rd::unbounded_repeat ? std::string("inf") : std::to_string(r->max)) + " " +
              target(r->target.pointer) + " id=" + std::to_string(r->repeat_id) + (r->greedy ? "" : " lazy") +
              (r->leading ? " leading" : "");
      break;
    }
    case rd::state_kind::look_behind_step:
      line += " " + std::to_string(rd::as<rd::look_behind_step_state>(s)->width);
      break;
    case rd::state_kind::condition_test:
      line += " " + std::to_string(rd::as<rd::condition_test_state>(s)->condition);
      break;
    case rd::state_kind::case_switch:
      line += rd::as<rd::case_switch_state>(s)->icase ? " icase" : "";
      break;
    case rd::state_kind::recurse_call: {
      const auto* r = rd::as<rd::recurse_call_state>(s);
      line += " " + target(r->target.pointer) + " link=" + std::to_string(r->repeat_link);
      break;
    }
    case rd::state_kind::cut_verb:
      line += " " + std::to_string(rd::as<rd::cut_verb_state>(s)->cut_kind);
      break;
    default:
      break;
  }
  return line;
}

// The whole program, one line per state.
inline std::vector<std::string> dump_program(const rd::regex_pattern& pattern) {
  const std::vector<const rd::state*> chain = program_chain(pattern);
  std::map<const rd::state*, std::size_t> place;
  for (std::size_t i = 0; i < chain.size(); ++i) place[chain[i]] = i;
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < chain.size(); ++i) lines.push_back(std::to_string(i) + " " + dump_state(chain[i], place));
  return lines;
}

}  // namespace ostrel_test

#endif  // OSTREL_TESTS_REGEX_SUPPORT_PROGRAM_DUMP_HPP
