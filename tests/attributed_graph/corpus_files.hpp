// TEST-ONLY: the files of one corpus folder.
#ifndef OSTREL_TESTS_ATTRIBUTED_GRAPH_CORPUS_FILES_HPP
#define OSTREL_TESTS_ATTRIBUTED_GRAPH_CORPUS_FILES_HPP

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace ostrel_test {

// The files of the corpus beside the checkout (or where the environment
// variable OSTREL_CORPUS_DIR points), sorted; empty when there is no corpus.
inline std::vector<std::string> corpus_files(const std::string& folder) {
  const char* overridden = std::getenv("OSTREL_CORPUS_DIR");
  const std::string dir = std::string(overridden ? overridden : OSTREL_CORPUS_DIR) + "/" + folder;
  std::vector<std::string> files;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* entry = readdir(d))
      if (entry->d_name[0] != '.') files.push_back(dir + "/" + entry->d_name);
    closedir(d);
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace ostrel_test

#endif  // OSTREL_TESTS_ATTRIBUTED_GRAPH_CORPUS_FILES_HPP
