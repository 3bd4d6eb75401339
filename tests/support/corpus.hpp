// TEST-ONLY: where the real input files are. The build points at the corpus
// beside the checkout (../shared/corpus); the environment variable
// OSTREL_CORPUS_DIR, when set, points elsewhere. A test over the corpus
// skips when its folder is missing or empty.
#ifndef OSTREL_TESTS_SUPPORT_CORPUS_HPP
#define OSTREL_TESTS_SUPPORT_CORPUS_HPP

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace ostrel_test {

// The corpus folder of that name ("dot", "graphml", "regex/pcre2").
inline std::string corpus_dir(const std::string& folder) {
  const char* overridden = std::getenv("OSTREL_CORPUS_DIR");
  return std::string(overridden != nullptr && *overridden != 0 ? overridden : OSTREL_CORPUS_DIR) + "/" +
         folder;
}

// The paths of the files in that folder, sorted; empty when there is none.
inline std::vector<std::string> corpus_files(const std::string& folder) {
  const std::string dir = corpus_dir(folder);
  std::vector<std::string> files;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* entry = readdir(d))
      if (entry->d_name[0] != '.') files.push_back(dir + "/" + entry->d_name);
    closedir(d);
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The last part of a path, as the tests name corpus files in their tables.
inline std::string file_name(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

}  // namespace ostrel_test

#endif  // OSTREL_TESTS_SUPPORT_CORPUS_HPP
