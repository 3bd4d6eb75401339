// The DOT parser. Each rule of the grammar is one member function; every
// syntax error is raised at the first token that does not fit, quoting it.
// Subgraph bodies recurse, so their nesting is bounded by
// max_subgraph_nesting. Tested by tests/dot/dot_parser_test.cpp.
#include "dot_parser.hpp"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <deque>
#include <functional>
#include <limits>
#include <locale>
#include <memory>
#include <sstream>
#include <utility>

#include "dot_limits.hpp"
#include "dot_messages.hpp"
#include "ostrel/exception/wrapexcept.hpp"
#include "ostrel/graph/graph_errors.hpp"
#include "prefetch.hpp"

namespace ostrel {
namespace read_graphviz_detail {

namespace {

constexpr std::string_view anonymous_prefix = "___subgraph_";
constexpr std::string_view implicit_value = "true";  // the value of an attribute written without one
constexpr std::size_t unsettled_members_allowed = 64;  // below this, a scope's list is settled only when expanded

// A new, empty last end; out of line so that the growth of the chain stack
// adds nothing to edge_chain_rule's frame (the frame-size rule, dot_parser.hpp).
[[gnu::noinline]] edge_end& append_end(std::deque<edge_end>& ends) {
  ends.emplace_back();
  return ends.back();
}

bool is_anonymous_name(std::string_view name) {
  return name.substr(0, anonymous_prefix.size()) == anonymous_prefix;
}

bool has_port(const node_ref& end) { return !end.port_angle.empty() || !end.port_location.empty(); }

bool is_edge_operator(token_kind kind) { return kind == token_kind::dash_dash || kind == token_kind::dash_greater; }

// Members are told apart by their kind and number, so sorting them reads no
// record. Their order is their own: expansions collect nodes from any order.
bool member_before(const member_ref& a, const member_ref& b) {
  return a.is_subgraph != b.is_subgraph ? b.is_subgraph : a.number < b.number;
}
bool same_member(const member_ref& a, const member_ref& b) {
  return a.is_subgraph == b.is_subgraph && a.number == b.number;
}

// Sorts the members listed since the last settling into the settled ones and
// drops repeats, so that an expansion costs what the distinct members cost,
// however often a hostile text repeats a statement.
void settle_members(subgraph_record& record) {
  std::vector<member_ref>& members = record.members;
  if (record.members_settled == members.size()) return;
  const auto settled_end = members.begin() + static_cast<std::ptrdiff_t>(record.members_settled);
  std::sort(settled_end, members.end(), member_before);
  std::inplace_merge(members.begin(), settled_end, members.end(), member_before);
  members.erase(std::unique(members.begin(), members.end(), same_member), members.end());
  record.members_settled = static_cast<record_number>(members.size());
}

}  // namespace

void parse_dot_text(std::string_view text, parsed_graph& record, bool target_directed) {
  if (text.size() > max_text_size) throw_wrapped(bad_graphviz_syntax(messages::text_too_large));
  dot_parser parser(text, record);
  parser.graph_rule(target_directed);
}

// A shared set is only unshared by to_change, which makes own_ current.
std::size_t scope_defaults::shared(attribute_set_store& sets) {
  if (shared_ == unshared) shared_ = sets.add(*own_);
  return shared_;
}

void scope_defaults::release_map(attribute_set_store& sets) {
  if (own_ == nullptr) return;
  shared(sets);
  own_.reset();
}

attribute_map& scope_defaults::to_change(const attribute_set_store& sets) {
  if (own_ == nullptr) own_.reset(new attribute_map(sets.map_of(shared_)));
  shared_ = unshared;
  return *own_;
}

dot_parser::dot_parser(std::string_view text, parsed_graph& record)
    : tokens(text.data(), text.data() + text.size(), node_index_, scope_index_),
      result(record) {
  current_record_ = &open_scope_record(root_scope_name);
  current_graph_attributes();  // the root's entry, empty and first
}

const token& dot_parser::peek() { return tokens.peek(); }

token dot_parser::take() { return tokens.take(); }

void dot_parser::syntax_error(const char* message) { syntax_error_at(message, peek()); }

void dot_parser::syntax_error_at(const char* message, const token& offending) {
  std::string text = message;
  text += messages::syntax_token_prefix;
  text += render_token(offending);
  text += messages::syntax_token_suffix;
  throw_syntax_error(std::move(text), tokens.text_begin(), offending.offset);
}

// The tokens' own texts move into the record with it, on success only: a
// failed parse is thrown away whole.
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
    result.graph_name = take().text;
  } else if (peek().kind != token_kind::left_brace) {
    syntax_error(messages::wanted_graph_name);
  }
  if (peek().kind != token_kind::left_brace) syntax_error(messages::wanted_graph_left_brace);
  take();
  statement_list_rule();
  take();
  if (peek().kind != token_kind::eof) syntax_error(messages::wanted_end_of_file);
  if (result.structure_wanted) keep_scopes();
  result.kept_texts = std::move(tokens.kept_texts());
}

// The scopes' nodes and subgraphs, each once, for a caller's graph that
// takes them. A scope's nodes are all those its statements name, edge ends
// included, as Graphviz counts a subgraph's nodes; its subgraphs are those
// its statements name and those first opened in it (as edge ends), itself
// aside.
void dot_parser::keep_scopes() {
  std::vector<parsed_scope>& scopes = result.scopes;
  scopes.resize(scopes_.size());
  for (std::size_t number = 0; number < scopes_.size(); ++number) {
    subgraph_record& record = scopes_[number];
    if (holds_members_as_numbers(record)) list_root_members(record);
    parsed_scope& scope = scopes[number];
    scope.name = record.name;
    scope.anonymous = number != 0 && is_anonymous_name(record.name);
    scope.graph_attributes = record.graph_attributes;
    for (const member_ref& member : record.members)
      if (member.is_subgraph) scope.subgraphs.push_back(member.number);
    if (number < named_nodes_.size())
      for (std::size_t node : named_nodes_[number]) scope.nodes.push_back(result.nodes[node].name());
    if (number != 0) scopes[record.parent].subgraphs.push_back(number);
  }
  for (std::size_t number = 0; number < scopes.size(); ++number) {
    parsed_scope& scope = scopes[number];
    std::sort(scope.nodes.begin(), scope.nodes.end());
    scope.nodes.erase(std::unique(scope.nodes.begin(), scope.nodes.end()), scope.nodes.end());
    std::vector<std::size_t>& subgraphs = scope.subgraphs;
    std::sort(subgraphs.begin(), subgraphs.end());
    subgraphs.erase(std::unique(subgraphs.begin(), subgraphs.end()), subgraphs.end());
    subgraphs.erase(std::remove(subgraphs.begin(), subgraphs.end(), number), subgraphs.end());
  }
}

// A comma does not separate statements, and an empty statement is an error
// of statement_rule.
void dot_parser::statement_list_rule() {
  while (peek().kind != token_kind::right_brace) {
    statement_rule();
    if (peek().kind == token_kind::semicolon) take();
  }
}

// On the recursion path: see the frame-size rule in dot_parser.hpp.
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
    attribute_list_rule(current_graph_attributes());
  } else if (kind == token_kind::node) {
    attribute_list_rule(current_record_->node_defaults.to_change(result.attribute_sets));
  } else {
    attribute_list_rule(current_record_->edge_defaults.to_change(result.attribute_sets));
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
  const token first = take();
  if (peek().kind == token_kind::equal) {
    graph_attribute_statement(first.text);
    return false;
  }
  end.end_node = node_ref_rule(first.text);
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
    add_member(member_ref{end.subgraph->number, true});
  }
}

void dot_parser::graph_attribute_statement(std::string_view name) {
  take();
  if (peek().kind != token_kind::identifier) syntax_error(messages::wanted_assigned_value);
  const attribute_map::name_type interned = result.attribute_name(name);
  current_graph_attributes().insert_or_assign(interned, take().text);
}

// The scope keeps its entry, which a record_list never moves: a scope has
// at most one. A subgraph's, for a graph that takes no structure, is the
// scratch map, emptied for each statement (on the generated 20 MB text the
// clusters' entries and maps took 2.5 MB).
attribute_map& dot_parser::current_graph_attributes() {
  subgraph_record& scope = *current_record_;
  if (scope.number != 0 && !result.structure_wanted) {
    unused_graph_attributes_.clear();
    return unused_graph_attributes_;
  }
  if (scope.graph_attributes == nullptr) scope.graph_attributes = &result.add_graph_attributes(scope.name);
  return *scope.graph_attributes;
}

// The node is the one node_ref_rule has just read. Its items go straight
// into its chain: later ones win at the replay, as they would in a map. A
// node named before has its record anywhere in memory, so it is fetched
// while the first item is read; inside a subgraph it is fetched in any case,
// as the subgraph may end an edge and its members' records are then read
// for their names.
void dot_parser::node_statement() {
  const std::size_t node = last_named_node_;
  if (peek().kind == token_kind::left_bracket) {
    detail::prefetch(&result.nodes[node]);
    attribute_list_rule([this, node](attribute_map::name_type name, std::string_view value) {
      result.put_node_attribute(node, name, value);
    });
  } else if (nesting_depth_ != 0) {
    detail::prefetch(&result.nodes[node]);
  }
  add_member(member_ref{static_cast<record_number>(node), false});
}

template <class Store>
void dot_parser::attribute_list_rule(const Store& store) {
  do {
    if (peek().kind != token_kind::left_bracket) syntax_error(messages::wanted_attribute_list);
    take();
    while (peek().kind != token_kind::right_bracket) {
      if (peek().kind != token_kind::identifier) syntax_error(messages::wanted_attribute_name);
      const attribute_map::name_type name = result.attribute_name(take().text);
      std::string_view value = implicit_value;
      if (peek().kind == token_kind::equal) {
        take();
        if (peek().kind != token_kind::identifier) syntax_error(messages::wanted_attribute_value);
        value = take().text;
      }
      store(name, value);
      if (peek().kind == token_kind::comma || peek().kind == token_kind::semicolon) take();
    }
    take();
  } while (peek().kind == token_kind::left_bracket);
}

void dot_parser::attribute_list_rule(attribute_map& map) {
  attribute_list_rule([&map](attribute_map::name_type name, std::string_view value) { map.insert_or_assign(name, value); });
}

// first is moved into the chain. Each end is read in place on the chain
// stack, so no edge_end lives in this frame while a subgraph end recurses, and
// the chains of subgraph bodies in this chain stack up after it and are gone
// when it ends.
void dot_parser::edge_chain_rule(edge_end& first) {
  const std::size_t chain_start = chain_ends_.size();
  append_end(chain_ends_) = std::move(first);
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
    edge_end_rule(append_end(chain_ends_));
  }
  finish_edge_statement(chain_start);
}

// The edge attributes start from the defaults of the statement's own scope,
// read after the whole chain: subgraph bodies in the chain have ended by then.
// The statement's own attributes go over them as a set of their own.
void dot_parser::finish_edge_statement(std::size_t chain_start) {
  std::size_t attributes = current_record_->edge_defaults.shared(result.attribute_sets);
  if (peek().kind == token_kind::left_bracket) {
    edge_attributes_.clear();
    attribute_list_rule(edge_attributes_);
    attributes = result.attribute_sets.add(edge_attributes_, attributes);
  }
  for (std::size_t k = chain_start; k + 1 < chain_ends_.size(); ++k)
    emit_edges(chain_ends_[k], chain_ends_[k + 1], attributes);
  chain_ends_.resize(chain_start);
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
  end.subgraph = &subgraph_rule(take());
}

// first is the subgraph keyword or the left brace, already taken.
subgraph_record& dot_parser::subgraph_rule(const token& first) {
  const bool keyword = first.kind == token_kind::subgraph;
  const bool anonymous = !keyword || peek().kind != token_kind::identifier;
  subgraph_record& record = anonymous ? open_anonymous_scope() : open_scope_record(take().text);
  if (keyword && peek().kind != token_kind::left_brace) {
    if (anonymous) syntax_error(messages::unnamed_subgraph_reference);
    return record;
  }
  if (nesting_depth_ == max_subgraph_nesting) {
    if (keyword) syntax_error(messages::subgraphs_too_deep);
    syntax_error_at(messages::subgraphs_too_deep, first);
  }
  if (keyword) take();
  subgraph_record* const outer_record = current_record_;
  current_record_ = &record;
  ++nesting_depth_;
  statement_list_rule();
  take();
  --nesting_depth_;
  current_record_ = outer_record;
  close_scope(record);
  return record;
}

// A closed body's defaults change only if it is opened again, so its own
// maps go: each cluster that set node or edge defaults kept two maps and
// their items otherwise, 2.5 MB of the 20 MB generated text's parse.
void dot_parser::close_scope(subgraph_record& record) {
  record.node_defaults.release_map(result.attribute_sets);
  record.edge_defaults.release_map(result.attribute_sets);
}

// A new record starts from the defaults of the scope it is opened in, sharing
// their sets; re-opening a subgraph keeps its own defaults and adds to its
// members.
// The root's record is the first, with no scope around it to start from.
subgraph_record& dot_parser::open_scope_record(std::string_view name) {
  if (!named_like_anonymous_ && is_anonymous_name(name)) index_anonymous_scopes();
  const std::uint64_t key = name_index::key_of(name);
  const std::size_t found =
      scope_index_.find(name, key, [this](std::size_t number) { return scopes_[number].name; });
  if (found != name_index::npos) return scopes_[found];
  subgraph_record& fresh = add_scope_record(name);
  scope_index_.insert(fresh.name, key, fresh.number);
  return fresh;
}

subgraph_record& dot_parser::add_scope_record(std::string_view name) {
  scopes_.push_back(subgraph_record());
  subgraph_record& fresh = scopes_.back();
  fresh.number = static_cast<record_number>(scopes_.size() - 1);
  fresh.name = name;
  if (current_record_ != nullptr) {
    fresh.parent = current_record_->number;
    fresh.node_defaults = scope_defaults(current_record_->node_defaults.shared(result.attribute_sets));
    fresh.edge_defaults = scope_defaults(current_record_->edge_defaults.shared(result.attribute_sets));
  }
  return fresh;
}

// Until a subgraph is named like an anonymous one, each anonymous name is
// new, so its scope goes unindexed: on a large text, looking it up would
// only miss the cache on its slot. The first such name puts them all in the
// index, and anonymous scopes are looked up from then on.
subgraph_record& dot_parser::open_anonymous_scope() {
  const std::string_view name = tokens.kept_texts().keep(next_anonymous_name());
  return named_like_anonymous_ ? open_scope_record(name) : add_scope_record(name);
}

void dot_parser::index_anonymous_scopes() {
  named_like_anonymous_ = true;
  for (std::size_t number = 0; number < scopes_.size(); ++number) {
    const std::string_view name = scopes_[number].name;
    if (is_anonymous_name(name)) scope_index_.insert(name, name_index::key_of(name), number);
  }
}

// The count is written as the global locale writes integers, digit grouping
// included. The classic locale writes plain digits, and an edge end in
// braces opens an anonymous subgraph, so that common case skips the stream
// and its locale set-up.
std::string_view dot_parser::next_anonymous_name() {
  ++anonymous_count;
  if (std::locale() == std::locale::classic()) {
    char digits[std::numeric_limits<std::uint64_t>::digits10 + 1];
    char* const end = std::to_chars(digits, digits + sizeof digits, anonymous_count).ptr;
    anonymous_name_.assign(anonymous_prefix);
    anonymous_name_.append(digits, static_cast<std::size_t>(end - digits));
  } else {
    std::ostringstream stream;
    stream << anonymous_prefix << anonymous_count;
    anonymous_name_ = stream.str();
  }
  return anonymous_name_;
}

// The token queue has fetched the node index's slot for the name.
node_ref dot_parser::node_ref_rule(std::string_view name) {
  const std::uint64_t key = name_index::key_of(name);
  node_ref ref;
  for (;;) {
    if (peek().kind == token_kind::colon) {
      take();
      if (!ref.port_location.empty()) syntax_error(messages::duplicate_port_location);
      if (peek().kind == token_kind::left_paren) {
        take();
        if (peek().kind != token_kind::identifier) syntax_error(messages::wanted_port_first);
        ref.port_location.emplace_back(take().text);
        if (peek().kind != token_kind::comma) syntax_error(messages::wanted_port_comma);
        take();
        if (peek().kind != token_kind::identifier) syntax_error(messages::wanted_port_second);
        ref.port_location.emplace_back(take().text);
        if (peek().kind != token_kind::right_paren) syntax_error(messages::wanted_port_right_paren);
        take();
      } else if (peek().kind == token_kind::identifier) {
        ref.port_location.emplace_back(take().text);
        if (peek().kind == token_kind::colon) {
          take();
          if (peek().kind != token_kind::identifier) syntax_error(messages::wanted_port_location);
          ref.port_location.emplace_back(take().text);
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
  last_named_node_ = node_index_.find(name, key, [this](std::size_t number) { return result.nodes[number].name(); });
  if (last_named_node_ == name_index::npos) {
    last_named_node_ = result.add_node(name, current_record_->node_defaults.shared(result.attribute_sets));
    node_index_.insert(name, key, last_named_node_);
  }
  ref.node_number = last_named_node_;
  if (result.structure_wanted && current_record_->number != 0) {
    if (named_nodes_.size() <= current_record_->number) named_nodes_.resize(current_record_->number + 1);
    named_nodes_[current_record_->number].push_back(last_named_node_);
  }
  return ref;
}

// Expansion visits each subgraph once and keeps each node once, so a member
// listed twice changes no result; settle_members drops the repeats. It also
// runs once the unsettled members outnumber the settled ones, so that a text
// repeating a few statements many times keeps a list of its distinct
// members, at an amortised cost of O(log n) a statement.
void dot_parser::add_member(const member_ref& member) {
  subgraph_record& record = *current_record_;
  record.changed_at = ++members_listed_;
  if (holds_members_as_numbers(record)) {
    if (member.is_subgraph) {
      root_subgraphs_.insert(member.number);
    } else {
      root_nodes_.insert(member.number);
    }
    return;
  }
  record.members.push_back(member);
  const std::size_t unsettled = record.members.size() - record.members_settled;
  if (unsettled > record.members_settled && unsettled > unsettled_members_allowed) settle_members(record);
}

// The root's members kept as numbers become its list, which grows as any
// scope's does from then on.
void dot_parser::list_root_members(subgraph_record& root) {
  root_nodes_.for_each([&root](std::size_t node) {
    root.members.push_back(member_ref{static_cast<record_number>(node), false});
  });
  root_subgraphs_.for_each(
      [&root](std::size_t number) { root.members.push_back(member_ref{static_cast<record_number>(number), true}); });
  root_nodes_.release();
  root_subgraphs_.release();
  root_members_listed_ = true;
}

// A node end stands for itself with its ports; a subgraph end for every node
// of a node statement inside it, at any depth, without ports, in name order.
// Two node ends make one edge; any other pair a product for the replay to
// expand, whose ends are listed as they are now.
void dot_parser::emit_edges(const edge_end& left, const edge_end& right, std::size_t attributes) {
  if (!left.is_subgraph && !right.is_subgraph) {
    record_edge(left.end_node, right.end_node, attributes);
  } else {
    record_product(left, right, attributes);
  }
}

void dot_parser::record_edge(const node_ref& source, const node_ref& target, std::size_t attributes) {
  if (has_port(source) || has_port(target))
    result.ports.push_back(edge_ports{result.edge_list.size(), source, target});
  result.edge_list.push_back(parsed_edge{static_cast<record_number>(source.node_number),
                                         static_cast<record_number>(target.node_number),
                                         static_cast<record_number>(attributes)});
}

void dot_parser::record_product(const edge_end& left, const edge_end& right, std::size_t attributes) {
  const bool node_port =
      (!left.is_subgraph && has_port(left.end_node)) || (!right.is_subgraph && has_port(right.end_node));
  if (node_port) {
    const auto written = [](const edge_end& end) { return end.is_subgraph ? node_ref() : end.end_node; };
    result.product_ports.push_back(edge_ports{result.products.size(), written(left), written(right)});
  }
  const std::size_t sources = end_list_of(left);
  const std::size_t targets = end_list_of(right);
  result.products.push_back(edge_product{result.edge_list.size(), sources, targets, attributes});
}

std::size_t dot_parser::end_list_of(const edge_end& end) {
  if (end.is_subgraph) return subgraph_end_list(*end.subgraph);
  result.end_lists.push_back(end_list{0, result.list_nodes.size(), 1, 1});
  result.list_nodes.push_back(end.end_node.node_number);
  return result.end_lists.size() - 1;
}

// A subgraph none of whose scopes has listed a member since its latest list
// was made has that list still; otherwise its new list holds the nodes the
// latest one lacks (members are only ever added), over it as its base.
std::size_t dot_parser::subgraph_end_list(subgraph_record& start) {
  if (start.end_list != 0 && !changed_since(start, start.end_list_made_at)) return start.end_list - 1;
  collect_member_nodes(start, members_);
  std::size_t size = members_.size();
  if (start.end_list != 0) drop_listed_nodes(start.end_list - 1, members_);
  const std::size_t first = result.list_nodes.size();
  for (const keyed_name& node : members_) result.list_nodes.push_back(node.number);
  result.end_lists.push_back(end_list{start.end_list, first, members_.size(), size});
  start.end_list = static_cast<record_number>(result.end_lists.size());
  start.end_list_made_at = members_listed_;
  return start.end_list - 1;
}

// Visits each scope reachable from start once, start first, through an
// explicit stack, so that cycles end.
template <class Visit>
void dot_parser::walk_scopes(subgraph_record& start, const Visit& visit) {
  const std::size_t expansion = ++expansions_;
  expanding_.assign(1, &start);
  start.expansion = expansion;
  while (!expanding_.empty()) {
    subgraph_record& record = *expanding_.back();
    expanding_.pop_back();
    if (holds_members_as_numbers(record)) list_root_members(record);
    settle_members(record);
    visit(record);
    for (const member_ref& member : record.members) {
      if (!member.is_subgraph) continue;
      subgraph_record& subgraph = scopes_[member.number];
      if (subgraph.expansion != expansion) {
        subgraph.expansion = expansion;
        expanding_.push_back(&subgraph);
      }
    }
  }
}

bool dot_parser::changed_since(subgraph_record& start, record_number when) {
  bool changed = false;
  walk_scopes(start,
              [&changed, when](const subgraph_record& record) { changed |= record.changed_at > when; });
  return changed;
}

// Nodes reached through several subgraphs appear once. The members' records,
// and then their names, lie anywhere in memory, so each stage is fetched for
// all of them before it is read, and the sort reads only keys and, where keys
// tie, the names the keys were made from.
void dot_parser::collect_member_nodes(subgraph_record& start, std::vector<keyed_name>& nodes) {
  nodes.clear();
  walk_scopes(start, [&nodes](const subgraph_record& record) {
    for (const member_ref& member : record.members) {
      if (!member.is_subgraph) nodes.push_back(keyed_name{0, std::string_view(), member.number});
    }
  });
  const record_list<parsed_node>& named = result.nodes;
  for (const keyed_name& node : nodes) detail::prefetch(&named[node.number]);
  for (const keyed_name& node : nodes) named[node.number].prefetch_name();
  for (keyed_name& node : nodes) {
    node.name = named[node.number].name();
    node.key = order_key(node.name);
  }
  std::sort(nodes.begin(), nodes.end());
  nodes.erase(std::unique(nodes.begin(), nodes.end(),
                          [](const keyed_name& a, const keyed_name& b) { return a.number == b.number; }),
              nodes.end());
}

// Takes out of nodes those the list and its bases hold.
void dot_parser::drop_listed_nodes(std::size_t list, std::vector<keyed_name>& nodes) {
  const std::size_t mark = ++expansions_;
  if (node_marks_.size() < result.nodes.size()) node_marks_.resize(result.nodes.size());
  for (std::size_t at = list + 1; at != 0; at = result.end_lists[at - 1].base) {
    const end_list& part = result.end_lists[at - 1];
    for (std::size_t k = part.first; k < part.first + part.count; ++k)
      node_marks_[result.list_nodes[k]] = mark;
  }
  nodes.erase(
      std::remove_if(nodes.begin(), nodes.end(),
                     [this, mark](const keyed_name& node) { return node_marks_[node.number] == mark; }),
      nodes.end());
}

}  // namespace read_graphviz_detail
}  // namespace ostrel
