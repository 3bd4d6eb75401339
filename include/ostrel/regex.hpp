// The pattern engine's public face: syntax options, the regex handle and its
// error type, match flags, match results and find_match.
#ifndef OSTREL_REGEX_HPP
#define OSTREL_REGEX_HPP

#include "ostrel/regex/find_match.hpp"
#include "ostrel/regex/match_flag.hpp"
#include "ostrel/regex/match_results.hpp"
#include "ostrel/regex/pattern_handle.hpp"
#include "ostrel/regex/regex_error.hpp"
#include "ostrel/regex/syntax_option.hpp"

#endif  // OSTREL_REGEX_HPP
