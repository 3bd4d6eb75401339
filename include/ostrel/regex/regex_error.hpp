// regex_error: a pattern that does not compile, or a search that hit one of
// the matcher's limits. Tested by tests/exception/exception_test.cpp.
#ifndef OSTREL_REGEX_REGEX_ERROR_HPP
#define OSTREL_REGEX_REGEX_ERROR_HPP

#include <cstdint>
#include <stdexcept>
#include <string>

#include "ostrel/config.hpp"
#include "ostrel/exception/wrapexcept.hpp"

namespace ostrel {

class OSTREL_SYMBOL_VISIBLE regex_error : public std::runtime_error {
 public:
  regex_error(const std::string& message, std::int32_t code, std::int64_t position)
      : std::runtime_error(message), code_(code), position_(position) {}
  ~regex_error() noexcept override = default;

  std::int32_t code() const noexcept { return code_; }          // the engine's error code
  std::int64_t position() const noexcept { return position_; }  // offset into the pattern; 0 when unknown

 private:
  std::int32_t code_;
  std::int64_t position_;
};

}  // namespace ostrel

#endif  // OSTREL_REGEX_REGEX_ERROR_HPP
