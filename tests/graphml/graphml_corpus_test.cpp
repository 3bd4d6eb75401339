// Reads every GraphML file of the shared corpus, the first graph and all
// graphs, into a caller whose direction matches the document's first
// edgedefault. A file either reads or fails with an error the reader gives on
// purpose; the files that fail are listed with their error, so a change in
// what the reader accepts shows up here.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ostrel/graph/graphml.hpp"
#include "support/corpus.hpp"
#include "support/recording_graph.hpp"

namespace {

// "ok", or the error's kind and text.
std::string read_file(const std::string& path, unsigned long long idx) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream whole;
  whole << file.rdbuf();
  const std::string text = whole.str();
  const auto edgedefault = text.find("edgedefault=");
  const bool directed =
      edgedefault != std::string::npos && text.compare(edgedefault + 13, 8, "directed") == 0;
  std::istringstream in(text);
  ostrel_test::recording_graph g(directed);
  try {
    ostrel::read_graphml(in, g, idx);
    return "ok";
  } catch (const ostrel::property_tree::ptree_bad_path& e) {
    return std::string("ptree_bad_path: ") + e.what();
  } catch (const ostrel::property_tree::xml_parser::xml_parser_error& e) {
    return std::string("xml_parser_error: ") + e.what();
  } catch (const ostrel::graph_exception& e) {
    return std::string("graph_exception: ") + e.what();
  }
}

// Every file that does not read, with the error it gives for graph 0 and for
// all graphs.
const std::map<std::string, std::string> expected_failures = {
    // graphs without the edgedefault attribute GraphML requires
    {"igraph__regression__bug_1970.graphml", "ptree_bad_path: No such node (<xmlattr>/edgedefault)"},
    {"igraph__regression__bug_2506_2.graphml", "ptree_bad_path: No such node (<xmlattr>/edgedefault)"},
    {"igraph__regression__bug_2506_3.graphml", "ptree_bad_path: No such node (<xmlattr>/edgedefault)"},
    {"igraph__regression__invalid2.graphml", "ptree_bad_path: No such node (<xmlattr>/edgedefault)"},
    // a key whose for attribute is present but empty
    {"igraph__regression__bug_2506_1.graphml", "graph_exception: parse error: Attribute for is not valid: "},
    // damaged XML
    {"igraph__regression__invalid1.graphml",
     "xml_parser_error: <unspecified file>(18): expected element name"},
    {"igraph__regression__invalid4.graphml",
     "xml_parser_error: <unspecified file>(1): expected element name"},
    {"igraph__regression__invalid5.graphml", "xml_parser_error: <unspecified file>(31): expected >"},
    {"igraph__regression__invalid6.graphml", "xml_parser_error: <unspecified file>(2): expected >"},
    // an empty file, and a root element with a namespace prefix
    {"igraph__regression__invalid3.graphml", "ptree_bad_path: No such node (graphml)"},
    {"igraph__unit__graphml-namespace.graphml", "ptree_bad_path: No such node (graphml)"},
};

TEST(graphml_corpus, every_file_reads_or_fails_as_listed) {
  const auto paths = ostrel_test::corpus_files("graphml");
  if (paths.empty()) GTEST_SKIP() << "no corpus at " << ostrel_test::corpus_dir("graphml");
  for (const auto& path : paths) {
    const std::string name = ostrel_test::file_name(path);
    SCOPED_TRACE(name);
    const std::string first = read_file(path, 0);
    const std::string all = read_file(path, ~0ULL);
    const auto listed = expected_failures.find(name);
    const std::string got = first == all ? first : first + " | " + all;
    EXPECT_EQ(got, listed == expected_failures.end() ? "ok" : listed->second);
  }
}

}  // namespace
