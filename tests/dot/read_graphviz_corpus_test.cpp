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
// returns "ok" or the error's message.
std::string outcome(const std::string& text) {
  for (bool directed : {false, true}) {
    ostrel_test::recording_graph graph(directed);
    try {
      read_graphviz_new(text, &graph);
      return "ok";
    } catch (const ostrel::directed_graph_error&) {
    } catch (const ostrel::undirected_graph_error&) {
    } catch (const ostrel::bad_graphviz_syntax& error) {
      return error.message();
    } catch (const std::exception& error) {
      return std::string("unexpected error: ") + error.what();
    }
  }
  return "directedness refused both ways";
}

// The files that do not read, with the reader's error. Graphviz itself
// rejects three of the corpus files.
const std::map<std::string, std::string> expected_failures = {
};

TEST(read_graphviz_corpus, reads_every_file_or_names_its_error) {
  const fs::path folder = fs::path(OSTREL_CORPUS_DIR) / "dot";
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
