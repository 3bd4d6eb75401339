// The four modes of the XML parser, the checking parse and the one-element
// parse the GraphML reader uses, and the XML reading for the string tree,
// compiled once.
#include "ostrel/property_tree/xml_parser.hpp"

namespace ostrel {
namespace property_tree {
namespace detail {
namespace xml_dom {
template void dom_document::parse<0>(char*);
template void dom_document::parse<make_comment_nodes>(char*);
template void dom_document::parse<condense_text>(char*);
template void dom_document::parse<make_comment_nodes | condense_text>(char*);
template dom_node& dom_document::parse_element<condense_text>(char*, bool);
template void check_document<condense_text>(char*, element_observer&);
}  // namespace xml_dom
}  // namespace detail

namespace xml_parser {
template void read_xml_internal<ptree>(std::istream&, ptree&, int, const std::string&);
}  // namespace xml_parser
}  // namespace property_tree
}  // namespace ostrel
