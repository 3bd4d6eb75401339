// The DOT parser. Each rule of the grammar is one member function; every
// syntax error is raised at the first token that does not fit, quoting it.
// Subgraph bodies recurse, so their nesting is bounded by
// max_subgraph_nesting. Tested by tests/dot/dot_parser_test.cpp.
#include "dot_parser.hpp"

#include <sstream>
#include <tuple>

#include "dot_limits.hpp"
#include "dot_messages.hpp"
#include "ostrel/exception/wrapexcept.hpp"
#include "ostrel/graph/graph_errors.hpp"

namespace ostrel {
namespace read_graphviz_detail {

namespace {

const char* const anonymous_prefix = "___subgraph_";

struct node_ref_order {
  bool operator()(const node_ref& a, const node_ref& b) const {
    return std::tie(a.node_name, a.port_angle, a.port_location) < std::tie(b.node_name, b.port_angle, b.port_location);
  }
};

using node_set = std::set<node_ref, node_ref_order>;

// A new, empty last end; kept out of line so that the vector's growth adds
// nothing to the frame of edge_chain_rule, which recursion passes through.
[[gnu::noinline]] edge_end& append_end(std::vector<edge_end>& ends) {
  ends.emplace_back();
  return ends.back();
}

bool has_port(const node_ref& end) { return !end.port_angle.empty() || !end.port_location.empty(); }

bool is_edge_operator(token_kind kind) { return kind == token_kind::dash_dash || kind == token_kind::dash_greater; }

// A node end stands for itself with its ports; a subgraph end for every node
// of a node statement inside it, at any depth, without ports. Walked with an
// explicit stack, and each subgraph expanded once, so cycles end.
node_set collect_member_nodes(const edge_end& end, const std::map<std::string, subgraph_record>& subgraphs) {
  node_set nodes;
  if (!end.is_subgraph) {
    nodes.insert(end.end_node);
    return nodes;
  }
  std::vector<const member_ref*> pending;
  std::set<std::string> visited{end.subgraph_name};
  const auto expand = [&](const std::string& name) {
    const auto found = subgraphs.find(name);
    if (found == subgraphs.end()) return;
    for (const member_ref& member : found->second.members) pending.push_back(&member);
  };
  expand(end.subgraph_name);
  while (!pending.empty()) {
    const member_ref& member = *pending.back();
    pending.pop_back();
    if (!member.is_subgraph) {
      nodes.insert(node_ref{*member.member_name, member.member_name, std::string(), {}});
    } else if (visited.insert(*member.member_name).second) {
      expand(*member.member_name);
    }
  }
  return nodes;
}

}  // namespace

void parse_dot_text(const std::string& text, parsed_graph& record, bool target_directed) {
  dot_parser parser(text, record);
  parser.graph_rule(target_directed);
}

dot_parser::dot_parser(const std::string& text, parsed_graph& record)
    : tokens(text.data(), text.data() + text.size()),
      result(record),
      current_scope(root_scope_name),
      current_record_(&subgraphs[root_scope_name]) {
  result.graph_attributes[root_scope_name].clear();
}

const token& dot_parser::peek() {
  if (!lookahead) lookahead = tokens.next_token();
  return *lookahead;
}

token dot_parser::take() {
  if (!lookahead) return tokens.next_token();
  token taken = std::move(*lookahead);
  lookahead.reset();
  return taken;
}

void dot_parser::syntax_error(const char* message) { syntax_error_at(message, peek()); }

void dot_parser::syntax_error_at(const char* message, const token& offending) {
  std::string text = message;
  text += messages::syntax_token_prefix;
  text += render_token(offending);
  text += messages::syntax_token_suffix;
  throw_syntax_error(std::move(text), tokens.text_begin(), offending.offset);
}

void dot_parser::graph_rule(bool target_directed) {
  bool strict = false;
  if (peek().kind == token_kind::strict) {
    take();
    strict = true;
  }
  const token_kind keyword = peek().kind;
  if (keyword != token_kind::graph && keyword != token_kind::digraph) syntax_error(messages::wanted_graph_keyword);
  result.is_digraph = keyword == token_kind::digraph;
  result.is_strict = strict;
  if (result.is_digraph != target_directed) {
    if (target_directed) throw_wrapped(undirected_graph_error());
    throw_wrapped(directed_graph_error());
  }
  take();
  if (peek().kind == token_kind::identifier) {
    take();
  } else if (peek().kind != token_kind::left_brace) {
    syntax_error(messages::wanted_graph_name);
  }
  if (peek().kind != token_kind::left_brace) syntax_error(messages::wanted_graph_left_brace);
  take();
  statement_list_rule();
  take();
  if (peek().kind != token_kind::eof) syntax_error(messages::wanted_end_of_file);
}

// A comma does not separate statements, and an empty statement is an error
// of statement_rule.
void dot_parser::statement_list_rule() {
  while (peek().kind != token_kind::right_brace) {
    statement_rule();
    if (peek().kind == token_kind::semicolon) take();
  }
}

// Subgraph bodies recurse through statement_rule, so it and every rule on
// that path keep their frames small: the work that needs bulky locals is done
// in functions that are not inlined into them and have returned before the
// recursion goes deeper.
void dot_parser::statement_rule() {
  switch (peek().kind) {
    case token_kind::graph:
    case token_kind::node:
    case token_kind::edge: attribute_statement(); return;
    case token_kind::identifier: statement_from_identifier(); return;
    case token_kind::subgraph:
    case token_kind::left_brace: statement_from_subgraph(); return;
    default: syntax_error(messages::invalid_statement_start);
  }
}

void dot_parser::attribute_statement() {
  const token_kind kind = take().kind;
  if (kind == token_kind::graph) {
    attribute_list_rule(result.graph_attributes[current_scope]);
  } else if (kind == token_kind::node) {
    attribute_list_rule(current_record_->node_defaults);
  } else {
    attribute_list_rule(current_record_->edge_defaults);
    current_record_->shared_edge_defaults.reset();
  }
}

// A graph attribute, a node statement or an edge statement that starts with
// a node.
void dot_parser::statement_from_identifier() {
  edge_end end;
  if (read_statement_node(end)) edge_chain_rule(end);
}

// Reads a graph attribute or a node statement whole and returns false, or
// reads the node that starts an edge chain into end and returns true.
bool dot_parser::read_statement_node(edge_end& end) {
  token first = take();
  if (peek().kind == token_kind::equal) {
    graph_attribute_statement(first.text);
    return false;
  }
  end.end_node = node_ref_rule(std::move(first.text));
  if (is_edge_operator(peek().kind)) return true;
  node_statement();
  return false;
}

// A subgraph statement, or an edge statement that starts with a subgraph.
void dot_parser::statement_from_subgraph() {
  edge_end end;
  read_subgraph_end(end);
  if (is_edge_operator(peek().kind)) {
    edge_chain_rule(end);
  } else {
    add_member(true, subgraphs.find(end.subgraph_name)->first);
  }
}

void dot_parser::graph_attribute_statement(const std::string& name) {
  take();
  if (peek().kind != token_kind::identifier) syntax_error(messages::wanted_assigned_value);
  result.graph_attributes[current_scope].insert_or_assign(name, take().text);
}

// The node is the one node_ref_rule has just read.
void dot_parser::node_statement() {
  auto& node = *last_named_node_;
  attribute_map attributes;
  if (peek().kind == token_kind::left_bracket) attribute_list_rule(attributes);
  node.second.assign_all(std::move(attributes));
  node.second.compact();
  add_member(false, node.first);
}

void dot_parser::attribute_list_rule(attribute_map& map) {
  do {
    if (peek().kind != token_kind::left_bracket) syntax_error(messages::wanted_attribute_list);
    take();
    while (peek().kind != token_kind::right_bracket) {
      if (peek().kind != token_kind::identifier) syntax_error(messages::wanted_attribute_name);
      std::string name = take().text;
      std::string value = "true";
      if (peek().kind == token_kind::equal) {
        take();
        if (peek().kind != token_kind::identifier) syntax_error(messages::wanted_attribute_value);
        value = take().text;
      }
      map.insert_or_assign(std::move(name), std::move(value));
      if (peek().kind == token_kind::comma || peek().kind == token_kind::semicolon) take();
    }
    take();
  } while (peek().kind == token_kind::left_bracket);
}

// first is moved into the chain. Each end is read in place, so no edge_end
// lives in this frame while a subgraph end recurses.
void dot_parser::edge_chain_rule(edge_end& first) {
  std::vector<edge_end> ends;
  append_end(ends) = std::move(first);
  for (;;) {
    const token_kind kind = peek().kind;
    if (kind == token_kind::dash_greater) {
      if (!result.is_digraph) syntax_error(messages::arrow_in_undirected);
    } else if (kind == token_kind::dash_dash) {
      if (result.is_digraph) syntax_error(messages::dashes_in_directed);
    } else {
      break;
    }
    take();
    edge_end_rule(append_end(ends));
  }
  finish_edge_statement(ends);
}

// The edge attributes start from the defaults of the statement's own scope,
// read after the whole chain: subgraph bodies in the chain have ended by then.
void dot_parser::finish_edge_statement(const std::vector<edge_end>& ends) {
  shared_attributes attributes;
  if (peek().kind == token_kind::left_bracket) {
    attribute_map own = current_record_->edge_defaults;
    attribute_list_rule(own);
    own.compact();
    attributes = shared_attributes(std::move(own));
  } else {
    attributes = scope_edge_defaults();
  }
  for (std::size_t k = 0; k + 1 < ends.size(); ++k) emit_edges(ends[k], ends[k + 1], attributes);
}

shared_attributes dot_parser::scope_edge_defaults() {
  std::shared_ptr<const attribute_map>& shared = current_record_->shared_edge_defaults;
  if (!shared) shared = std::make_shared<const attribute_map>(current_record_->edge_defaults);
  return shared_attributes(shared);
}

void dot_parser::edge_end_rule(edge_end& end) {
  const token_kind kind = peek().kind;
  if (kind == token_kind::identifier) {
    read_node_end(end);
  } else if (kind == token_kind::subgraph || kind == token_kind::left_brace) {
    read_subgraph_end(end);
  } else {
    syntax_error(messages::wanted_edge_end);
  }
}

void dot_parser::read_node_end(edge_end& end) { end.end_node = node_ref_rule(take().text); }

void dot_parser::read_subgraph_end(edge_end& end) {
  end.is_subgraph = true;
  end.subgraph_name = subgraph_rule(take());
}

// first is the subgraph keyword or the left brace, already taken.
std::string dot_parser::subgraph_rule(const token& first) {
  const bool keyword = first.kind == token_kind::subgraph;
  const bool anonymous = !keyword || peek().kind != token_kind::identifier;
  std::string name = anonymous ? next_anonymous_name() : take().text;
  subgraph_record& record = open_scope_record(name);
  if (keyword && peek().kind != token_kind::left_brace) {
    if (anonymous) syntax_error(messages::unnamed_subgraph_reference);
    return name;
  }
  if (nesting_depth_ == max_subgraph_nesting) {
    if (keyword) syntax_error(messages::subgraphs_too_deep);
    syntax_error_at(messages::subgraphs_too_deep, first);
  }
  if (keyword) take();
  std::string outer_scope = std::move(current_scope);
  subgraph_record* const outer_record = current_record_;
  current_scope = name;
  current_record_ = &record;
  ++nesting_depth_;
  statement_list_rule();
  take();
  --nesting_depth_;
  current_scope = std::move(outer_scope);
  current_record_ = outer_record;
  return name;
}

// A new record copies the defaults of the scope it is opened in; re-opening
// a subgraph keeps its own defaults and adds to its members.
subgraph_record& dot_parser::open_scope_record(const std::string& name) {
  const auto found = subgraphs.find(name);
  if (found != subgraphs.end()) return found->second;
  subgraph_record fresh;
  fresh.node_defaults = current_record_->node_defaults;
  fresh.edge_defaults = current_record_->edge_defaults;
  return subgraphs.emplace(name, std::move(fresh)).first->second;
}

// The count is written as the global locale writes integers, digit grouping
// included.
std::string dot_parser::next_anonymous_name() {
  ++anonymous_count;
  std::ostringstream stream;
  stream << anonymous_prefix << anonymous_count;
  return stream.str();
}

node_ref dot_parser::node_ref_rule(std::string name) {
  node_ref ref;
  ref.node_name = std::move(name);
  for (;;) {
    if (peek().kind == token_kind::colon) {
      take();
      if (!ref.port_location.empty()) syntax_error(messages::duplicate_port_location);
      if (peek().kind == token_kind::left_paren) {
        take();
        if (peek().kind != token_kind::identifier) syntax_error(messages::wanted_port_first);
        ref.port_location.push_back(take().text);
        if (peek().kind != token_kind::comma) syntax_error(messages::wanted_port_comma);
        take();
        if (peek().kind != token_kind::identifier) syntax_error(messages::wanted_port_second);
        ref.port_location.push_back(take().text);
        if (peek().kind != token_kind::right_paren) syntax_error(messages::wanted_port_right_paren);
        take();
      } else if (peek().kind == token_kind::identifier) {
        ref.port_location.push_back(take().text);
        if (peek().kind == token_kind::colon) {
          take();
          if (peek().kind != token_kind::identifier) syntax_error(messages::wanted_port_location);
          ref.port_location.push_back(take().text);
        }
      } else {
        syntax_error(messages::wanted_port_start);
      }
    } else if (peek().kind == token_kind::at) {
      take();
      if (peek().kind != token_kind::identifier) syntax_error(messages::wanted_port_angle);
      if (!ref.port_angle.empty()) syntax_error(messages::duplicate_port_angle);
      ref.port_angle = take().text;
    } else {
      break;
    }
  }
  // Defaults reach a node only when it is first named, from that scope.
  last_named_node_ = node_index_.find(ref.node_name);
  if (last_named_node_ == nullptr) {
    last_named_node_ = &*result.node_attributes.emplace(ref.node_name, current_record_->node_defaults).first;
    node_index_.insert(last_named_node_);
  }
  ref.node_key = &last_named_node_->first;
  return ref;
}

// A name already listed in the scope adds nothing: expansion visits each
// subgraph once and keeps each node once, so the result is the same, and
// hostile texts that repeat a node statement cannot make expansion quadratic.
// key is the name's key in the node or the scope map.
void dot_parser::add_member(bool is_subgraph, const std::string& key) {
  if (current_record_->listed.insert(&key).second) current_record_->members.push_back(member_ref{is_subgraph, &key});
}

void dot_parser::emit_edges(const edge_end& left, const edge_end& right, const shared_attributes& attributes) {
  if (!left.is_subgraph && !right.is_subgraph) {
    emit_edge(left.end_node, right.end_node, attributes);
    return;
  }
  const node_set sources = collect_member_nodes(left, subgraphs);
  const node_set targets = collect_member_nodes(right, subgraphs);
  for (const node_ref& source : sources) {
    for (const node_ref& target : targets) emit_edge(source, target, attributes);
  }
}

// Strict pairs are ordered, in undirected graphs too, and ports play no part.
void dot_parser::emit_edge(const node_ref& source, const node_ref& target, const shared_attributes& attributes) {
  if (result.is_strict) {
    if (source.node_name == target.node_name) return;
    if (!strict_pairs.emplace(source.node_name, target.node_name).second) return;
  }
  std::unique_ptr<const edge_ports> ports;
  if (has_port(source) || has_port(target)) ports.reset(new edge_ports{source, target});
  result.edge_list.push_back(parsed_edge{source.node_key, target.node_key, attributes, std::move(ports)});
}

}  // namespace read_graphviz_detail
}  // namespace ostrel
