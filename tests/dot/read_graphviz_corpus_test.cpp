// Real files: every file of the DOT corpus reads, or fails with the error
// listed for it below.
#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "ostrel/graph/graph_errors.hpp"
#include "ostrel/graph/graphviz.hpp"
#include "support/corpus.hpp"
#include "support/recording_graph.hpp"

namespace {

namespace fs = std::filesystem;
using ostrel::detail::graph::read_graphviz_new;

std::string file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Reads the text into a graph of the directedness its header asks for, and
// returns "ok" or the error's message and line:column.
std::string outcome(const std::string& text) {
  for (bool directed : {false, true}) {
    ostrel_test::recording_graph graph(directed);
    try {
      read_graphviz_new(text, &graph);
      return "ok";
    } catch (const ostrel::directed_graph_error&) {
    } catch (const ostrel::undirected_graph_error&) {
    } catch (const ostrel::bad_graphviz_syntax& error) {
      return error.message() + " at " + std::to_string(error.line()) + ":" + std::to_string(error.column());
    } catch (const std::exception& error) {
      return std::string("unexpected error: ") + error.what();
    }
  }
  return "directedness refused both ways";
}

// The files that do not read, with the reader's error. Graphviz itself
// rejects three of the corpus files.
const std::map<std::string, std::string> expected_failures = {
    // corrupted test input: stray bytes and unbalanced braces
    {"tests__1308_1.dot", "Wanted end of file (token is \"<right_brace> '}'\") at 19:2"},
    // an indented "#" line: "#" starts a comment only at a line start or right after a token
    {"tests__1408.dot", "Invalid character (char is '#') at 6:5"},
    // an unescaped double quote ends a quoted string early
    {"tests__1411.dot", "Invalid character (char is '\\') at 17:90"},
    // corrupted test input
    {"tests__1474.dot", "Wanted end of file (token is \"<identifier> 'LsJ'\") at 256:2"},
    // corrupted test input
    {"tests__1489.dot", "Wanted end of file (token is \"<identifier> '\xF5'\") at 39:12"},
    // corrupted test input
    {"tests__1494.dot", "Unclosed HTML string (at end of input) at 17:7"},
    // corrupted test input
    {"tests__1676.dot", "Invalid start token for statement (token is \"<comma> ','\") at 5:2"},
    // two graphs in one file; the reader takes exactly one
    {"tests__1845.dot", "Wanted end of file (token is \"<digraph> 'digraph'\") at 5:1"},
    // an HTML string of plain text, label=< ... >: the tag rule reads it as an opening tag
    {"tests__1879.dot", "Unclosed HTML string (at end of input) at 8877:1"},
    // an HTML string of plain text, label=<  >: the tag rule reads it as an opening tag
    {"tests__1949.dot", "Unclosed HTML string (at end of input) at 70:1"},
    // an HTML string of plain text, label=<label-with-fontsize>: read as an opening tag
    {"tests__2475_2.dot", "Unclosed HTML string (at end of input) at 24593:1"},
    // an HTML string of plain text, label=<Static occurrences: 1678>: read as an opening tag
    {"tests__2727.dot", "Unclosed HTML string (at end of input) at 13:2"},
    // corrupted test input: an attribute list after a subgraph
    {"tests__2743.dot", "Invalid start token for statement (token is \"<left_bracket> '['\") at 1:34"},
    // corrupted test input: an unbalanced quote inside an HTML tag
    {"tests__2782.dot", "Invalid contents in HTML string (char is '<') at 8:34"},
    // two graphs in one file; the reader takes exactly one
    {"tests__graphs__multi.gv", "Wanted end of file (token is \"<digraph> 'digraph'\") at 6:1"},
    // not DOT: Graphviz's "plain" output format
    {"tests__share__b545.gv", "Wanted a left brace to start the graph (token is \"<identifier> '3.583'\") at 1:13"},
};

TEST(read_graphviz_corpus, reads_every_file_or_names_its_error) {
  const fs::path folder = ostrel_test::corpus_dir("dot");
  if (!fs::is_directory(folder)) GTEST_SKIP() << "no corpus at " << folder;
  std::map<std::string, std::string> failures;
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    const std::string result = outcome(file_text(entry.path()));
    if (result != "ok") failures[entry.path().filename().string()] = result;
  }
  EXPECT_GT(files, 0u);
  for (const auto& failure : failures) {
    const auto expected = expected_failures.find(failure.first);
    if (expected == expected_failures.end()) {
      ADD_FAILURE() << failure.first << ": " << failure.second;
    } else {
      EXPECT_EQ(failure.second, expected->second) << failure.first;
    }
  }
  for (const auto& expected : expected_failures) {
    EXPECT_EQ(failures.count(expected.first), 1u) << expected.first << " now reads";
  }
}

}  // namespace
