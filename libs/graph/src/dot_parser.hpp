// The DOT parser: recursive descent with one token of look-ahead from the
// tokenizer into a parsed_graph. It keeps one record of defaults and members
// per scope, expands subgraph edge ends into their member nodes and drops
// loops and repeated pairs of strict graphs. Its entry is parse_dot_text.
// Private to the library; tested by tests/dot/dot_parser_test.cpp.
#ifndef OSTREL_LIBS_GRAPH_SRC_DOT_PARSER_HPP
#define OSTREL_LIBS_GRAPH_SRC_DOT_PARSER_HPP

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "dot_node_index.hpp"
#include "dot_tokenizer.hpp"
#include "parsed_graph.hpp"

namespace ostrel {
namespace read_graphviz_detail {

// Parses the whole text into record, which the caller has made empty, or
// throws. target_directed is the caller's graph's answer to is_directed_graph.
void parse_dot_text(const std::string& text, parsed_graph& record, bool target_directed);

struct member_ref {
  bool is_subgraph;         // a subgraph statement rather than a node statement
  const std::string* member_name;  // the node's or the subgraph's name: its key in the node or the scope map
};

struct subgraph_record {
  attribute_map node_defaults;      // given to a node first named in this scope
  attribute_map edge_defaults;      // given to an edge statement of this scope
  std::vector<member_ref> members;  // node and subgraph statements, each name once
  // The members, by the address of their name's key in the parser's node or
  // scope map, to keep each one once.
  std::unordered_set<const std::string*> listed;
  // edge_defaults as the edges of statements without attribute lists share
  // it; made on first use, dropped when edge_defaults change.
  std::shared_ptr<const attribute_map> shared_edge_defaults;
};

struct edge_end {
  bool is_subgraph = false;   // the end is a subgraph
  node_ref end_node;          // the node, when it is not
  std::string subgraph_name;  // the subgraph's name, when it is
};

class dot_parser {
 public:
  dot_parser(const std::string& text, parsed_graph& record);

  void graph_rule(bool target_directed);

 private:
  const token& peek();
  token take();
  [[noreturn, gnu::noinline]] void syntax_error(const char* message);
  [[noreturn, gnu::noinline]] void syntax_error_at(const char* message, const token& offending);

  void statement_list_rule();
  void statement_rule();
  [[gnu::noinline]] void attribute_statement();
  void statement_from_identifier();
  [[gnu::noinline]] bool read_statement_node(edge_end& end);
  void statement_from_subgraph();
  [[gnu::noinline]] void graph_attribute_statement(const std::string& name);
  [[gnu::noinline]] void node_statement();
  void attribute_list_rule(attribute_map& map);
  void edge_chain_rule(edge_end& first);
  [[gnu::noinline]] void finish_edge_statement(const std::vector<edge_end>& ends);
  void edge_end_rule(edge_end& end);
  [[gnu::noinline]] void read_node_end(edge_end& end);
  void read_subgraph_end(edge_end& end);
  std::string subgraph_rule(const token& first);
  [[gnu::noinline]] subgraph_record& open_scope_record(const std::string& name);
  [[gnu::noinline]] std::string next_anonymous_name();
  [[gnu::noinline]] node_ref node_ref_rule(std::string name);  // name: the identifier already taken
  void add_member(bool is_subgraph, const std::string& key);
  shared_attributes scope_edge_defaults();

  void emit_edges(const edge_end& left, const edge_end& right, const shared_attributes& attributes);
  void emit_edge(const node_ref& source, const node_ref& target, const shared_attributes& attributes);

  dot_tokenizer tokens;                        // source of tokens
  std::optional<token> lookahead;              // peeked, not yet taken
  parsed_graph& result;                        // the record being filled
  std::map<std::string, subgraph_record> subgraphs;  // every scope seen, the root included
  std::string current_scope;                   // scope whose statements are being read
  subgraph_record* current_record_;            // subgraphs' entry for current_scope
  std::uint64_t anonymous_count = 0;           // names made for anonymous subgraphs so far
  std::set<std::pair<std::string, std::string>> strict_pairs;  // pairs given an edge (strict graphs)
  std::size_t nesting_depth_ = 0;              // subgraph bodies open around the cursor
  // result's node_attributes by name: a node's first mention is told from a
  // later one by hashing, not by a walk down the ordered map.
  node_index node_index_;
  node_index::entry* last_named_node_ = nullptr;  // entry of the node node_ref_rule read last
};

}  // namespace read_graphviz_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_DOT_PARSER_HPP
