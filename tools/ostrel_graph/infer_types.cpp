// Inferring value types.
#include "infer_types.hpp"

#include <map>
#include <string>

namespace ostrel_graph {
namespace {

// What every value of one name seen so far parses as.
struct candidates {
  // Finds types by ruling them out: each value of a name can only clear flags in that name's
  // candidates, and type() picks from what is left. infer_types looks at all attributes before it
  // changes any, because one late value such as "x" can rule out a number for the whole name.
  // Graph, vertices and edges have separate maps, so a name may get a different type in each.
  bool all_strings = true;
  bool integer = true;
  bool real = true;
  bool boolean = true;

  void see(const ostrel::attribute& a) {
    all_strings = all_strings && a.type == "string";
    integer = integer && ostrel::typed_value_of(a.value, ostrel::value_kind::integer).parsed;
    real = real && ostrel::typed_value_of(a.value, ostrel::value_kind::real).parsed;
    const std::string word = ostrel::attributed_graph_detail::lowered(a.value);
    boolean = boolean && (word == "true" || word == "false");
  }

  // The order of the tests is the preference: 1 and 2 give int although both are reals as well,
  // while 1 and 2.5 leave double. A null result tells retype to leave the name alone.
  const char* type() const {
    if (!all_strings) return nullptr;
    if (integer) return "int";
    if (real) return "double";
    if (boolean) return "boolean";
    return nullptr;
  }
};

using inferred = std::map<std::string, candidates>;

// The first sight of a name creates its entry with every flag still true.
void see_all(const ostrel::attribute_list& attributes, inferred& names) {
  for (const ostrel::attribute& a : attributes) names[a.name].see(a);
}

template <class Set>
void retype(const ostrel::attribute_list& attributes, const inferred& names, const Set& set) {
  // Loops over a copy, because set writes to the same list that attributes refers to.
  for (const ostrel::attribute& a : ostrel::attribute_list(attributes)) {
    // at() finds every name, since see_all has walked the same lists before.
    const char* type = names.at(a.name).type();
    if (type != nullptr) set(a.name, a.value, type);
  }
}

}  // namespace

void infer_types(ostrel::attributed_graph& g) {
  inferred graph_names, vertex_names, edge_names;
  see_all(g.graph_attributes(), graph_names);
  for (const ostrel::attributed_vertex& v : g.vertices()) see_all(v.attributes, vertex_names);
  for (const ostrel::attributed_edge& e : g.edges()) see_all(e.attributes, edge_names);
  retype(g.graph_attributes(), graph_names, [&g](const std::string& n, const std::string& v, const char* t) {
    g.set_graph_attribute(n, v, t);
  });
  for (std::size_t v = 0; v < g.vertices().size(); ++v)
    retype(g.vertices()[v].attributes, vertex_names,
           [&g, v](const std::string& n, const std::string& value, const char* t) {
             g.set_vertex_attribute(v, n, value, t);
           });
  for (std::size_t e = 0; e < g.edges().size(); ++e)
    retype(g.edges()[e].attributes, edge_names,
           [&g, e](const std::string& n, const std::string& value, const char* t) {
             g.set_edge_attribute(e, n, value, t);
           });
}

}  // namespace ostrel_graph
