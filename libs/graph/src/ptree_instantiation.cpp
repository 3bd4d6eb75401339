// The one instance of the property tree the library uses, compiled once.
#include "ostrel/property_tree/ptree.hpp"

namespace ostrel {
namespace property_tree {
template class basic_ptree<std::string, std::string>;
}  // namespace property_tree
}  // namespace ostrel
