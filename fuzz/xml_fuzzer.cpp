// Fuzz target for XML read into a property tree: read_xml_internal reads the
// input, with the reading options taken from the first byte, into a tree that
// already holds data. The only error it may throw is xml_parser_error, and
// after one the tree must still hold its old data. The same text is read a
// second time with keep_text_separate flipped, which changes only the shape of
// the tree: whether it parses, and the error and its line, must not change.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz_input.hpp"
#include "ostrel/property_tree/detail/xml_parser_read_dom.hpp"
#include "ostrel/property_tree/ptree.hpp"
#include "ostrel/property_tree/xml_parser_error.hpp"

namespace {

namespace pt = ostrel::property_tree;

// Larger documents only slow the search down without reaching new code.
constexpr std::size_t max_input_size = 64 * 1024;

constexpr int keep_text_separate = 1;
const char* const old_content = "held before the read";

// The error text and line of a failed read, or empty for a good one.
std::string read_once(const std::string& text, int options) {
  pt::ptree tree;
  tree.content() = old_content;
  std::istringstream stream(text);
  try {
    pt::xml_parser::read_xml_internal(stream, tree, options, std::string());
  } catch (const pt::xml_parser::xml_parser_error& error) {
    ostrel_fuzz::check(tree.content() == old_content, "a failed read changed the tree");
    ostrel_fuzz::check(error.line() >= 1, "a parse error without a line");
    return error.message() + " at line " + std::to_string(error.line());
  }
  return std::string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > max_input_size) return -1;
  ostrel_fuzz::fuzz_input input(data, size);
  const int options = input.take_byte() & 7;
  const std::string text = input.take_rest();
  ostrel_fuzz::check(read_once(text, options) == read_once(text, options ^ keep_text_separate),
                     "keep_text_separate changed whether or where the text fails");
  return 0;
}
