// Side-by-side measurement of two or more readers on one input. Each
// comparison is a group of sides (ostrel first, then the peers, or the same
// reader on inputs of different sizes); the sides of a group run in turn, one
// round after another (A B A B ...), so a drift of the machine's speed hits
// them alike. When the programs end, a table gives for each side its median
// throughput and, against the first side, the median of the round-by-round
// throughput ratios together with the goal it is held to.
//
// The benchmark programs in this directory share it; each defines its groups
// in a function called before the benchmarks run.
#ifndef OSTREL_BENCH_PEERS_PAIRED_BENCHMARK_HPP
#define OSTREL_BENCH_PEERS_PAIRED_BENCHMARK_HPP

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace ostrel_bench {

// How a ratio first-side / other-side is judged.
struct ratio_goal {
  double bound;   // the ratio to reach
  bool at_least;  // true: the ratio must be >= bound; false: <= bound
};

// One reader on one input. `run` does the whole measured work once and returns
// a value derived from what it read (counted items), which is kept alive so
// that the work cannot be optimised away and printed to show the sides agree.
struct side {
  std::string name;                   // "ostrel", "cgraph", "1MB", ...
  std::size_t bytes;                  // input size, for the throughput
  std::function<std::size_t()> run;   // the measured work
  std::function<void()> prepare;      // untimed set-up before each run (may be empty)
};

struct comparison {
  std::string name;         // the group's name, the first part of every benchmark name
  std::vector<side> sides;  // the first side is the one the others are compared with
  ratio_goal goal;          // for throughput(first) / throughput(other)
  int rounds = 5;           // rounds of the whole group
};

// Registers the group's benchmarks, round by round, side by side.
void register_comparison(comparison group);

// Takes the option --input_mb=N out of the arguments (before the benchmark
// library sees them) and returns N in bytes, or `default_mb` without it.
std::size_t input_bytes(int& argc, char** argv, std::size_t default_mb);

// Runs every registered benchmark with the ratio table as the final report.
int run_comparisons(int argc, char** argv);

}  // namespace ostrel_bench

#endif  // OSTREL_BENCH_PEERS_PAIRED_BENCHMARK_HPP
