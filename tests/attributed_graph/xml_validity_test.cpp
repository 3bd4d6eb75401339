// Every corpus file the readers accept, written as GraphML, is well-formed
// XML 1.0 in UTF-8 by an XML parser that is not this library's: libxml2.
// The Latin-1 and control-byte files of the DOT corpus are among them.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <string>
#include <vector>

#include "ostrel/graph/attributed_graph.hpp"
#include "ostrel/graph/write_graphml.hpp"
#include "support/corpus.hpp"

namespace {

// libxml2's first error for text, or empty when it reads the text as
// well-formed XML.
std::string libxml2_error(const std::string& text) {
  xmlDocPtr document =
      xmlReadMemory(text.data(), static_cast<int>(text.size()), "written.graphml", nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE);
  std::string error;
  if (document == nullptr) {
    const xmlError* last = xmlGetLastError();
    error = last != nullptr && last->message != nullptr ? last->message : "rejected";
  }
  xmlFreeDoc(document);
  xmlResetLastError();
  return error;
}

// Reads a corpus file into the ready-made graph, false when the reader refuses it.
bool read_corpus_file(const std::string& folder, const std::string& path, ostrel::attributed_graph& g) {
  try {
    g = folder == "dot" ? ostrel::read_dot_file(path) : ostrel::read_graphml_file(path);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

TEST(graphml_output, every_corpus_file_is_well_formed_xml) {
  std::size_t checked = 0;
  for (const char* folder : {"dot", "graphml"}) {
    for (const std::string& path : ostrel_test::corpus_files(folder)) {
      ostrel::attributed_graph g;
      if (!read_corpus_file(folder, path, g)) continue;
      ++checked;
      EXPECT_EQ(libxml2_error(ostrel::write_graphml(g)), "") << path;
    }
  }
  if (checked == 0) GTEST_SKIP() << "no corpus";
}

TEST(graphml_output, texts_no_xml_reader_accepts_as_they_are) {
  for (const std::string& text : {std::string("a\0b", 3), std::string("\x14"), std::string("\xE9t\xE9"),
                                 std::string("\xEF\xBF\xBF"), std::string("\xC3"), std::string("]]>\x01 ")}) {
    ostrel::attributed_graph g;
    g.add_vertex(text);
    g.set_vertex_attribute(0, text, text, text);
    g.add_edge(0, 0);
    g.set_edge_id(0, text);
    EXPECT_EQ(libxml2_error(ostrel::write_graphml(g)), "") << testing::PrintToString(text);
  }
}

}  // namespace
