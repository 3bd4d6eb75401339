// The DOT reader's limits, each with the reason for its value. Listed for
// users in docs/limits.md; tested at the limit and one past it in
// tests/dot/dot_parser_test.cpp.
#ifndef OSTREL_LIBS_GRAPH_SRC_DOT_LIMITS_HPP
#define OSTREL_LIBS_GRAPH_SRC_DOT_LIMITS_HPP

#include <cstddef>

namespace ostrel {
namespace read_graphviz_detail {

// Subgraph bodies open inside one another by recursion of the parser, a few
// frames per level. Real files nest a handful of levels; 256 levels keep the
// parser well inside a 1 MiB thread stack, sanitizer builds included. A body
// one level deeper is "Subgraphs nested too deeply", quoting its brace.
inline constexpr std::size_t max_subgraph_nesting = 256;

}  // namespace read_graphviz_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_DOT_LIMITS_HPP
