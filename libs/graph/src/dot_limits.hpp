// The DOT reader's limits, each with the reason for its value. Listed for
// users in docs/limits.md; tested at the limit and one past it in
// tests/dot/dot_parser_test.cpp.
#ifndef OSTREL_LIBS_GRAPH_SRC_DOT_LIMITS_HPP
#define OSTREL_LIBS_GRAPH_SRC_DOT_LIMITS_HPP

#include <cstddef>

namespace ostrel {
namespace read_graphviz_detail {

// Subgraph bodies open inside one another by recursion of the parser, a few
// frames per level: under 0.7 KiB a level in an optimised build and about
// 1.5 to 2 KiB with AddressSanitizer, so a 1 MiB thread stack holds about
// 1500 levels, or 500 with the sanitizer. Real files nest a handful of
// levels; 256 leaves room to spare in both. A body one level deeper is
// "Subgraphs nested too deeply", quoting its brace.
inline constexpr std::size_t max_subgraph_nesting = 256;

}  // namespace read_graphviz_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_DOT_LIMITS_HPP
