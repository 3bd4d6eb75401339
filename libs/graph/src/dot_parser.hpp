// The DOT parser: recursive descent with one token of look-ahead from the
// tokenizer into a parsed_graph. It keeps one record of defaults and members
// per scope and lists the member nodes of subgraph edge ends for the replay
// to expand. Its entry is parse_dot_text.
// Private to the library; tested by tests/dot/dot_parser_test.cpp.
#ifndef OSTREL_LIBS_GRAPH_SRC_DOT_PARSER_HPP
#define OSTREL_LIBS_GRAPH_SRC_DOT_PARSER_HPP

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dot_name_index.hpp"
#include "dot_name_order.hpp"
#include "dot_number_set.hpp"
#include "dot_record_list.hpp"
#include "dot_token_queue.hpp"
#include "dot_tokenizer.hpp"
#include "dot_parsed_graph.hpp"

namespace ostrel {
namespace read_graphviz_detail {

// Parses the whole text into record, which the caller has made empty, or
// throws. target_directed is the caller's graph's answer to is_directed_graph.
// The record refers to text, which must outlive it. A text longer than
// max_text_size is refused before its first byte is read.
void parse_dot_text(std::string_view text, parsed_graph& record, bool target_directed);

struct subgraph_record;

// A node or subgraph statement of a scope, in 8 bytes where a number and a
// record's address took 16: on the generated texts, whose clusters hold a
// fifth of the node statements, the lists came to 1.8 MB of a 20 MB text's.
struct member_ref {
  record_number number;  // the node's place in parsed_graph::nodes, or the subgraph's scope number
  bool is_subgraph;
};

// A scope's node or edge defaults. They live as a set in the parse result's
// attribute_sets, shared by the nodes, edges and subgraphs that got them, and
// as a map of the scope's own only once a statement of the scope changes
// them: a subgraph that changes nothing copies nothing.
class scope_defaults {
 public:
  scope_defaults() = default;
  explicit scope_defaults(std::size_t shared) : shared_(static_cast<record_number>(shared)) {}

  // The set that holds the defaults as they are now, added if they changed
  // since the last one.
  std::size_t shared(attribute_set_store& sets);
  // The defaults, to change.
  attribute_map& to_change(const attribute_set_store& sets);
  // Keeps the defaults as a set alone, giving the scope's own map back; a
  // later change makes it again from the set.
  void release_map(attribute_set_store& sets);

 private:
  static constexpr record_number unshared = static_cast<record_number>(-1);

  record_number shared_ = attribute_set_store::empty_set;  // the set holding them, or unshared after a change
  // The scope's own map, which holds the defaults as they are now whenever
  // there is one: made on the first change (most scopes never make one, and a
  // scope record is kept for every subgraph) and given back by release_map.
  std::unique_ptr<attribute_map> own_;
};

// A text opens a scope every few statements (the generated texts one in
// about 40 lines, each edge end in braces one more), so the record is kept
// to 112 bytes: its numbers and counts in 32 bits, which the text's size
// bounds, and what only a graph that takes the structure needs kept apart.
struct subgraph_record {
  // As written (a view of its token's text, which lives as long as the
  // parse), or made for an anonymous subgraph and kept with the tokens'
  // texts, which the parse result keeps.
  std::string_view name;
  // Node and subgraph statements. A member may be listed more than once; the
  // first members_settled are sorted and distinct, and an expansion, or a
  // long enough run of new ones, settles the rest. The root's stay empty
  // until it is first expanded (see dot_parser::root_nodes_).
  std::vector<member_ref> members;
  // Its entry in parsed_graph::graph_attributes, made by its first graph
  // attribute statement (the root's, before the first token); null until then.
  attribute_map* graph_attributes = nullptr;
  std::size_t expansion = 0;        // the member expansion that last reached this record
  scope_defaults node_defaults;     // given to a node first named in this scope
  scope_defaults edge_defaults;     // given to an edge statement of this scope
  record_number number = 0;         // order of creation, the root being 0
  record_number parent = 0;         // the scope it was first opened in; 0 for the root itself
  record_number members_settled = 0;
  record_number changed_at = 0;     // the parser's member count when the latest member was listed
  // Its latest end list as 1 + place in parsed_graph::end_lists, 0 for none,
  // and the parser's member count when it was made.
  record_number end_list = 0;
  record_number end_list_made_at = 0;
};

struct edge_end {
  bool is_subgraph = false;                   // the end is a subgraph
  node_ref end_node;                          // the node, when it is not
  subgraph_record* subgraph = nullptr;        // the subgraph, when it is
};

class dot_parser {
 public:
  dot_parser(std::string_view text, parsed_graph& record);

  void graph_rule(bool target_directed);

 private:
  // Frame-size rule. Subgraph bodies recurse through statement_rule,
  // statement_from_identifier or statement_from_subgraph, edge_chain_rule,
  // edge_end_rule, read_subgraph_end, subgraph_rule and statement_list_rule,
  // so those keep their frames small: the work that needs bulky locals is in
  // the [[gnu::noinline]] functions below, which return before the recursion
  // goes deeper, and max_subgraph_nesting levels fit a 1 MiB thread stack.
  // Enforced by read_graphviz_bounds.refuses_deep_nesting_on_a_small_stack
  // (tests/dot/read_graphviz_bounds_test.cpp), which also runs under the sanitizers.
  // measured: g++ 12 -O2 -fstack-usage, 448 bytes a level for "{ {", 592 for "a -> {".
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
  [[gnu::noinline]] void graph_attribute_statement(std::string_view name);
  attribute_map& current_graph_attributes();
  [[gnu::noinline]] void node_statement();
  // Reads attribute lists, handing each item to store(name, value) in order.
  template <class Store>
  void attribute_list_rule(const Store& store);
  void attribute_list_rule(attribute_map& map);
  void edge_chain_rule(edge_end& first);
  [[gnu::noinline]] void finish_edge_statement(std::size_t chain_start);
  void edge_end_rule(edge_end& end);
  [[gnu::noinline]] void read_node_end(edge_end& end);
  void read_subgraph_end(edge_end& end);
  subgraph_record& subgraph_rule(const token& first);
  [[gnu::noinline]] void close_scope(subgraph_record& record);
  [[gnu::noinline]] subgraph_record& open_scope_record(std::string_view name);
  [[gnu::noinline]] subgraph_record& open_anonymous_scope();
  subgraph_record& add_scope_record(std::string_view name);
  [[gnu::noinline]] void index_anonymous_scopes();
  [[gnu::noinline]] std::string_view next_anonymous_name();
  [[gnu::noinline]] node_ref node_ref_rule(std::string_view name);  // name: the identifier already taken
  void add_member(const member_ref& member);
  // The root (record 0) until it is first expanded: its members are then in
  // root_nodes_ and root_subgraphs_, not in its record.
  bool holds_members_as_numbers(const subgraph_record& record) const noexcept {
    return record.number == 0 && !root_members_listed_;
  }
  void list_root_members(subgraph_record& root);
  [[gnu::noinline]] void keep_scopes();

  void emit_edges(const edge_end& left, const edge_end& right, std::size_t attributes);
  void record_edge(const node_ref& source, const node_ref& target, std::size_t attributes);
  void record_product(const edge_end& left, const edge_end& right, std::size_t attributes);
  std::size_t end_list_of(const edge_end& end);
  std::size_t subgraph_end_list(subgraph_record& start);
  template <class Visit>
  void walk_scopes(subgraph_record& start, const Visit& visit);
  bool changed_since(subgraph_record& start, record_number when);
  void collect_member_nodes(subgraph_record& start, std::vector<keyed_name>& nodes);
  void drop_listed_nodes(std::size_t list, std::vector<keyed_name>& nodes);

  // result's nodes by name; it goes with the parser, before the replay needs
  // room of its own. The token queue fetches from it.
  name_index node_index_;
  // scopes_ by name, fetched from by the token queue too.
  name_index scope_index_;
  token_queue tokens;                          // source of tokens
  parsed_graph& result;                        // the record being filled
  // Every scope seen, the root first; a record stays where it is, and
  // scope_index_ finds it by a view of its name. Few large blocks: a text
  // may open a scope for every few statements.
  record_list<subgraph_record> scopes_;
  // A subgraph was named like an anonymous one, so all are in scope_index_.
  bool named_like_anonymous_ = false;
  // The root's node and subgraph statements, by number, until the root is
  // first expanded: only a text that names it as a subgraph ever expands it,
  // and in its list every statement would take 16 bytes and its share of
  // the sorting that drops repeats, on the largest list of the parse.
  number_set root_nodes_;
  number_set root_subgraphs_;
  bool root_members_listed_ = false;           // they are in the root's record from now on
  subgraph_record* current_record_ = nullptr;  // the scope whose statements are being read
  std::uint64_t anonymous_count = 0;           // names made for anonymous subgraphs so far
  std::string anonymous_name_;                 // the latest of them
  std::size_t nesting_depth_ = 0;              // subgraph bodies open around the cursor
  std::size_t last_named_node_ = 0;            // place of the node node_ref_rule read last
  std::size_t expansions_ = 0;                 // member expansions made so far
  record_number members_listed_ = 0;           // add_member calls so far, one at least a byte of text
  std::vector<subgraph_record*> expanding_;    // scratch of walk_scopes
  std::vector<std::size_t> node_marks_;        // scratch of drop_listed_nodes, by node number
  std::deque<edge_end> chain_ends_;            // the ends of the edge chains being read, outermost first
  attribute_map edge_attributes_;              // scratch of finish_edge_statement
  std::vector<keyed_name> members_;            // scratch of subgraph_end_list
  // By scope number, every node its statements named, edge ends included,
  // with repeats; kept only for a caller's graph that takes the structure,
  // and not for the root.
  std::vector<std::vector<std::size_t>> named_nodes_;
  // Where a subgraph's graph attributes go when the caller's graph takes no
  // structure: only the root's reach such a graph, so a subgraph's are read
  // and forgotten, where each took an entry and a map of its own.
  attribute_map unused_graph_attributes_;
};

}  // namespace read_graphviz_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_DOT_PARSER_HPP
