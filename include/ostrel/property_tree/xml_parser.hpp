// The XML front end of the property tree: reading options and
// read_xml_internal, which loads a whole XML stream into a ptree.
// Tested by tests/xml/read_xml_test.cpp.
#ifndef OSTREL_PROPERTY_TREE_XML_PARSER_HPP
#define OSTREL_PROPERTY_TREE_XML_PARSER_HPP

#include "ostrel/property_tree/detail/xml_parser_read_dom.hpp"
#include "ostrel/property_tree/ptree.hpp"
#include "ostrel/property_tree/xml_parser_error.hpp"

namespace ostrel {
namespace property_tree {
namespace xml_parser {
extern template void read_xml_internal<ptree>(std::istream&, ptree&, int, const std::string&);
}  // namespace xml_parser
}  // namespace property_tree
}  // namespace ostrel

#endif  // OSTREL_PROPERTY_TREE_XML_PARSER_HPP
