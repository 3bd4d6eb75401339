// xml_parser_error: XML that could not be read into a property tree.
// Tested by tests/exception/exception_test.cpp.
#ifndef OSTREL_PROPERTY_TREE_XML_PARSER_ERROR_HPP
#define OSTREL_PROPERTY_TREE_XML_PARSER_ERROR_HPP

#include <cstdint>
#include <string>

#include "ostrel/config.hpp"
#include "ostrel/property_tree/ptree_error.hpp"

namespace ostrel {
namespace property_tree {
namespace xml_parser {

class OSTREL_SYMBOL_VISIBLE xml_parser_error : public file_parser_error {
 public:
  xml_parser_error(const std::string& message, const std::string& file_name, std::uint32_t line)
      : file_parser_error(message, file_name, line) {}
  ~xml_parser_error() noexcept override = default;
};

}  // namespace xml_parser
}  // namespace property_tree
}  // namespace ostrel

#endif  // OSTREL_PROPERTY_TREE_XML_PARSER_ERROR_HPP
