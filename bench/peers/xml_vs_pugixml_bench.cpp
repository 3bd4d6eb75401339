// XML parsing alone: ostrel's in-place parser in the GraphML reader's mode
// against pugixml's load_buffer_inplace, on the same generated GraphML
// document (20 MB unless --input_mb says otherwise). Both parse a fresh
// mutable copy each run; the copy is made outside the timed part.
#include <string>

#include "bench_inputs.hpp"
#include "ostrel_readers.hpp"
#include "paired_benchmark.hpp"
#include "peer_readers.hpp"

int main(int argc, char** argv) {
  using namespace ostrel_bench;
  const std::string& text = graphml_input(input_bytes(argc, argv, 20));
  std::string buffer;  // the copy the parsers write into, NUL-terminated
  auto fresh_copy = [&] { buffer.assign(text.c_str(), text.size() + 1); };
  register_comparison({"xml",
                       {{"ostrel", text.size(), [&] { return parse_xml_with_ostrel(&buffer[0]); }, fresh_copy},
                        {"pugixml", text.size(), [&] { return parse_xml_with_pugixml(&buffer[0], text.size()); },
                         fresh_copy}},
                       {1.0, true}});
  return run_comparisons(argc, argv);
}
