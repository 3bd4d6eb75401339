// read_dot_with_cgraph: the DOT peer.
#include <graphviz/cgraph.h>

#include <cstddef>
#include <string>

#include "peer_readers.hpp"

namespace ostrel_bench {
namespace {

// The first byte of every text visited, summed: what the visit leaves behind,
// handed to the caller so that no read of a value can be dropped.
struct visit_counts {
  std::size_t checksum = 0;

  void touch(const char* text) { checksum += static_cast<unsigned char>(text[0]); }
};

// Every attribute value of one object: cgraph keeps a value for each attribute
// declared for its kind, default or not.
void visit_attributes(Agraph_t* graph, void* object, int kind, visit_counts& counts) {
  for (Agsym_t* sym = agnxtattr(graph, kind, nullptr); sym; sym = agnxtattr(graph, kind, sym)) {
    counts.touch(agxget(object, sym));
  }
}

}  // namespace

std::size_t visit_checksum = 0;

void silence_cgraph_messages() { agseterr(AGMAX); }

bool cgraph_reads(const std::string& text) {
  Agraph_t* graph = agmemread(text.c_str());
  if (!graph) return false;
  agclose(graph);
  return true;
}

std::size_t read_dot_with_cgraph(const std::string& text) {
  Agraph_t* graph = agmemread(text.c_str());
  if (!graph) return 0;
  visit_counts counts;
  visit_attributes(graph, graph, AGRAPH, counts);
  for (Agnode_t* node = agfstnode(graph); node; node = agnxtnode(graph, node)) {
    counts.touch(agnameof(node));
    visit_attributes(graph, node, AGNODE, counts);
    for (Agedge_t* edge = agfstout(graph, node); edge; edge = agnxtout(graph, edge)) {
      counts.touch(agnameof(agtail(edge)));
      counts.touch(agnameof(aghead(edge)));
      visit_attributes(graph, edge, AGEDGE, counts);
    }
  }
  std::size_t items = static_cast<std::size_t>(agnnodes(graph)) + static_cast<std::size_t>(agnedges(graph));
  agclose(graph);
  visit_checksum = counts.checksum;
  return items;
}

}  // namespace ostrel_bench
