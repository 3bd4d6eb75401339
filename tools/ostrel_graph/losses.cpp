// Loss and recoding warnings.
#include "losses.hpp"

#include <algorithm>

#include "ostrel/graph/detail/dot_id.hpp"
#include "ostrel/graph/detail/vertex_ids.hpp"
#include "ostrel/graph/write_dot.hpp"

namespace ostrel_graph {
namespace {

// Puts into words what a conversion drops or alters. conversion_warnings builds the list: a note
// on further DOT graphs, the losses that dropped_text gathers from the input, the yEd graphics
// line, and last the counts the writers left in their reports. Helpers append an item only for a
// count that is not zero, and an empty string from dropped_text or yed_graphics_text means that no
// line is added. count_unspellable is a separate walk over a whole graph that totals the texts DOT
// cannot spell.
std::string counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Name and value are tested separately, so one attribute adds 0, 1 or 2.
std::size_t count_unspellable(const ostrel::attribute_list& attributes) {
  std::size_t count = 0;
  for (const ostrel::attribute& a : attributes)
    count += (ostrel::writer_detail::is_dot_spellable(a.name) ? 0 : 1) +
             (ostrel::writer_detail::is_dot_spellable(a.value) ? 0 : 1);
  return count;
}

// Counts ends, not edges: an edge with a port at both ends adds 2.
std::size_t port_count(const ostrel::attributed_graph& g) {
  std::size_t count = 0;
  for (const ostrel::attributed_edge& e : g.edges())
    count += (e.source_port.empty() ? 0 : 1) + (e.target_port.empty() ? 0 : 1);
  return count;
}

// JSON holds none of the DOT structure; GraphML holds it in its dot_structure
// attribute, and its name and ports in the graph id and the edges' ports.
void add_structure_losses(const ostrel::attributed_graph& g, std::vector<std::string>& items) {
  const ostrel::graph_structure& s = g.structure();
  if (!s.subgraphs.empty()) {
    std::size_t clusters = 0;
    for (const ostrel::subgraph& sub : s.subgraphs) clusters += sub.is_cluster() ? 1 : 0;
    // Clusters are part of the subgraph total, as in "3 subgraphs (1 cluster)".
    std::string item = counted(s.subgraphs.size(), "subgraph", "subgraphs");
    if (clusters != 0) item += " (" + counted(clusters, "cluster", "clusters") + ")";
    items.push_back(item);
  }
  if (port_count(g) != 0) items.push_back(counted(port_count(g), "port", "ports"));
  if (s.strict) items.push_back("strict");
  if (!s.name.empty()) items.push_back("graph name \"" + s.name + "\"");
}

// A node inside a nested graph that an edge outside ends at is a vertex all
// the same, without its data: only the others are dropped.
void add_graphml_losses(const ostrel::attributed_graph& g,
                        const ostrel::graphml_detail::graphml_losses& losses,
                        std::vector<std::string>& items) {
  if (losses.nested_graphs != 0) {
    std::size_t missing = 0;
    // find_vertex gives the number of vertices when it knows no such name, so this counts the
    // nested nodes that did not become vertices of g. The comparison is by name, so the vertices
    // of g must carry their node ids here.
    for (const std::string& id : losses.nested_nodes)
      missing += g.find_vertex(id) == g.vertices().size() ? 1 : 0;
    const std::string graphs = counted(losses.nested_graphs, "nested graph", "nested graphs");
    std::string inside;
    if (missing != 0) inside = counted(missing, "node", "nodes");
    if (losses.nested_edges != 0)
      inside += (inside.empty() ? "" : " and ") + counted(losses.nested_edges, "edge", "edges");
    // Two missing nodes and one edge give "2 nodes and 1 edge inside 1 nested graph". When no node
    // is missing and no edge was counted, only the grouping itself is reported, as "the nesting of
    // 1 nested graph".
    items.push_back(inside.empty() ? "the nesting of " + graphs : inside + " inside " + graphs);
  }
  // The wording follows from the kind of g: these edges are of the other kind, so a directed g
  // means that they were undirected.
  if (losses.nested_edges_of_other_kind != 0)
    items.push_back(counted(losses.nested_edges_of_other_kind, "edge", "edges") + " of group graphs " +
                    (g.directed() ? "undirected in a directed graph" : "directed in an undirected graph"));
  if (losses.hyperedges != 0) items.push_back(counted(losses.hyperedges, "hyperedge", "hyperedges"));
  if (losses.ports != 0) items.push_back(counted(losses.ports, "port element", "port elements"));
  if (losses.graphs_with_unread_data != 0)
    items.push_back("the data of " + counted(losses.graphs_with_unread_data, "graph", "graphs") +
                    " but the first read");
  if (losses.markup_values != 0)
    items.push_back("the markup inside " + counted(losses.markup_values, "data element", "data elements"));
  if (losses.unnamed_keys != 0)
    items.push_back("the names of " +
                    counted(losses.unnamed_keys, "key without attr.name", "keys without attr.name"));
}

// The names of the attributes taken from yEd graphics, in their first order,
// and how many objects had any; an object keeps its own attribute of a name.
struct graphics_read {
  std::vector<std::string> names;
  std::size_t objects = 0;

  void add(const ostrel::graphml_detail::named_texts& graphics) {
    // Objects without graphics are left out, so the number in text() covers only those that had
    // some.
    if (graphics.empty()) return;
    ++objects;
    // A linear search instead of a set, because a set would lose the order in which the names
    // first came up.
    for (const auto& item : graphics)
      if (std::find(names.begin(), names.end(), item.first) == names.end()) names.push_back(item.first);
  }

  // Gives, for example, "label, x of 3 nodes"; a name is listed even if only one of the objects
  // had it.
  std::string text(const char* one, const char* many) const {
    std::string listed;
    for (const std::string& name : names) listed += (listed.empty() ? "" : ", ") + name;
    return listed + " of " + counted(objects, one, many);
  }
};

// yEd draws labels and geometry; the read functions turn them into ordinary
// attributes, which every output then holds as such. NetworkX reads only
// some of them from the graphics (no width or height), so the output differs
// from the input by them, and this line says so.
std::string yed_graphics_text(const ostrel::attributed_graph& g,
                              const ostrel::graphml_detail::graphml_extras& extras) {
  graphics_read nodes, edges;
  for (const ostrel::attributed_vertex& v : g.vertices()) {
    // Vertex graphics are found by vertex name, edge graphics further down by position.
    const auto found = extras.vertex_graphics.find(v.name);
    if (found != extras.vertex_graphics.end()) nodes.add(found->second);
  }
  // The edge list has no ids to match by, so it is used only when it has one entry for each edge
  // of g. With another length the entries could not be paired with the edges, and they are passed
  // over.
  if (extras.edge_graphics.size() == g.edges().size())
    for (const ostrel::graphml_detail::named_texts& graphics : extras.edge_graphics) edges.add(graphics);
  if (nodes.objects + edges.objects == 0) return std::string();
  std::string text = "yEd graphics read as attributes: ";
  if (nodes.objects != 0) text += nodes.text("node", "nodes");
  // The separator is needed only when a part about nodes stands before it.
  if (edges.objects != 0) text += (nodes.objects != 0 ? "; " : "") + edges.text("edge", "edges");
  return text;
}

}  // namespace

std::size_t count_unspellable(const ostrel::attributed_graph& g) {
  std::size_t count = count_unspellable(g.graph_attributes());
  // Tests the ids from vertex_ids, the same source the JSON writer takes its node ids from, and
  // not the names stored in the vertices.
  for (const std::string& id : ostrel::writer_detail::vertex_ids(g))
    count += ostrel::writer_detail::is_dot_spellable(id) ? 0 : 1;
  for (const ostrel::attributed_vertex& v : g.vertices()) count += count_unspellable(v.attributes);
  for (const ostrel::attributed_edge& e : g.edges()) {
    count += count_unspellable(e.attributes);
    // An edge id counts only if the DOT writer would write it, since an id left out cannot be
    // misspelled.
    if (ostrel::writer_detail::is_edge_id_written(e.attributes, e.id))
      count += ostrel::writer_detail::is_dot_spellable(e.id) ? 0 : 1;
  }
  return count;
}

std::string dropped_text(const read_outcome& input, output_kind output) {
  std::vector<std::string> items;
  // Of the outputs only JSON loses the structure of a DOT input, so for DOT or GraphML output the
  // list stays empty.
  if (input.format == graph_format::dot && output == output_kind::json) add_structure_losses(input.graph, items);
  if (input.format == graph_format::graphml) {
    add_graphml_losses(input.graph, input.scan.extras.losses, items);
    // These ports are held by the edges of the graph and are lost only in JSON. The port elements
    // counted in add_graphml_losses are reported for every output.
    if (output == output_kind::json && port_count(input.graph) != 0)
      items.push_back(counted(port_count(input.graph), "port", "ports"));
  }
  if (items.empty()) return std::string();
  std::string text = "dropped ";
  // Joins the items with commas, as in "dropped 2 subgraphs, strict".
  for (std::size_t i = 0; i < items.size(); ++i) text += (i == 0 ? "" : ", ") + items[i];
  return text;
}

std::vector<std::string> conversion_warnings(const read_outcome& input, output_kind output,
                                             const write_notes& notes) {
  std::vector<std::string> lines;
  // Comes before the return for summaries, because unread graphs matter for every kind of output.
  if (input.more_dot_graphs)
    lines.push_back("more graphs follow graph 0; --graph N or --graph all reads them");
  // A summary converts nothing, so neither losses nor writer reports apply to it.
  if (output == output_kind::summary) return lines;
  const std::string dropped = dropped_text(input, output);
  if (!dropped.empty()) lines.push_back(dropped);
  if (input.format == graph_format::graphml) {
    const std::string graphics = yed_graphics_text(input.graph, input.scan.extras);
    if (!graphics.empty()) lines.push_back(graphics);
  }
  const ostrel::graphml_write_report& graphml = notes.graphml;
  if (graphml.latin1_texts != 0)
    lines.push_back(counted(graphml.latin1_texts, "text is", "texts are") +
                    " not UTF-8 and read as Latin-1 (first: " + graphml.first_inexact + ")");
  if (graphml.pictured_texts != 0)
    lines.push_back(counted(graphml.pictured_texts, "text holds", "texts hold") +
                    " characters XML cannot hold, written as their pictures U+2400 and on (first: " +
                    graphml.first_inexact + ")");
  if (graphml.charset_rewritten) lines.push_back("charset written as UTF-8, which the output is");
  if (graphml.vertices_renumbered)
    lines.push_back("vertex ids coincide once recoded: vertices are numbered n0, n1, ...");
  // A fresh json_write_report has zero counts, so these lines stay away when no JSON writer has
  // filled it. The output kind is therefore not tested again.
  const json_write_report& json = notes.json;
  if (json.latin1_texts != 0)
    lines.push_back(counted(json.latin1_texts, "text is", "texts are") + " not UTF-8 and read as Latin-1");
  // The two counts share one line because first_untyped names the first value of either kind.
  if (json.unparsed + json.non_finite != 0)
    lines.push_back(
        counted(json.unparsed + json.non_finite, "value is", "values are") +
        " not a JSON number or boolean of its type, written as a string (first: " + json.first_untyped + ")");
  if (notes.dot_unspellable != 0)
    lines.push_back(
        counted(notes.dot_unspellable, "name or value", "names or values") +
        " cannot be written exactly in DOT (a backslash before a quote, a line break or the end)");
  return lines;
}

}  // namespace ostrel_graph
