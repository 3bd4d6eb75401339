// The paired runner: registration in interleaved order, the timing of each
// run (its set-up excluded) and the ratio table printed after the runs.
#include "paired_benchmark.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace ostrel_bench {
namespace {

// Turns each comparison into one single-iteration benchmark per side and round, times the runs and
// prints medians and ratios after the last one. register_comparison stores the group in a registry
// and hands the library raw pointers to the record and its sides; run_side appends each result
// under its side's name, and print_group pairs the results of two sides by their position. Groups
// must therefore be registered before run_comparisons, and input_bytes must take out its option
// before the library parses the arguments.
struct round_result {
  double seconds;     // real time of one run
  std::size_t items;  // what the run returned
};

// Side names must differ within a group, since two sides of one name would append to the same
// vector.
struct group_record {
  comparison group;
  std::map<std::string, std::vector<round_result>> results;  // by side name, in round order
};

// Held by pointer so that a record keeps its address when the vector grows; registered benchmarks
// keep that address.
std::vector<std::unique_ptr<group_record>>& registry() {
  static std::vector<std::unique_ptr<group_record>> groups;
  return groups;
}

// Sorts its own copy, so the caller's round order survives. An even count averages the middle two:
// 2, 4, 6, 8 gives 5.
double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Decimal megabytes: 20,000,000 bytes in 0.1 s give 200. A zero time gives 0 instead of a division
// by zero.
double megabytes_per_second(std::size_t bytes, double seconds) {
  return seconds > 0 ? static_cast<double>(bytes) / seconds / 1e6 : 0;
}

// The run before, of another side, may have freed millions of small blocks
// (cgraph's and igraph's graphs are made of them); glibc keeps them unmerged
// and merges them all at the next large allocation, which would put the
// previous side's frees on this run's clock (0.49 s for ostrel's 20 MB DOT
// read before any cgraph run, 0.68-0.75 s after one). Merged here, they are
// on neither side's clock, as in a process of its own.
void settle_heap() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

// One run per benchmark: the inputs are large, so one run takes long enough to
// time on its own, and the rounds give the spread. The run is timed here as
// well, so that the table needs nothing from the benchmark library's reports.
void run_side(benchmark::State& state, group_record* record, const side* s) {
  std::size_t items = 0;
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (s->prepare) s->prepare();
    settle_heap();
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    items = s->run();
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(items);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s->bytes));
  state.counters["items"] = static_cast<double>(items);
  record->results[s->name].push_back({seconds, items});
}

void print_group(const group_record& record) {
  const comparison& g = record.group;
  const side& reference = g.sides.front();
  std::printf("\n%s (goal: %s / other %s %.2f)\n", g.name.c_str(), reference.name.c_str(),
              g.goal.at_least ? ">=" : "<=", g.goal.bound);
  auto reference_rounds = record.results.find(reference.name);
  for (const side& s : g.sides) {
    auto found = record.results.find(s.name);
    // A side that did not run, for instance because a benchmark filter left it out, gets no row.
    if (found == record.results.end()) continue;
    const std::vector<round_result>& rounds = found->second;
    std::vector<double> throughputs;
    std::vector<double> ratios;
    for (std::size_t r = 0; r < rounds.size(); ++r) {
      throughputs.push_back(megabytes_per_second(s.bytes, rounds[r].seconds));
      if (reference_rounds != record.results.end() && r < reference_rounds->second.size()) {
        // Throughputs are divided, not times, because sides may differ in input size. 300 MB/s for
        // the first side against 100 gives 3, so above 1 the first side is faster.
        ratios.push_back(megabytes_per_second(reference.bytes, reference_rounds->second[r].seconds) /
                         megabytes_per_second(s.bytes, rounds[r].seconds));
      }
    }
    std::printf("  %-14s %10.1f MB/s  (%zu bytes, items %zu)", s.name.c_str(), median(throughputs), s.bytes,
                rounds.back().items);
    if (&s != &reference && !ratios.empty()) {
      double ratio = median(ratios);
      // The unrounded ratio is judged: 4.996 against a lower bound of 5 prints as 5.00 but is not
      // met.
      bool met = g.goal.at_least ? ratio >= g.goal.bound : ratio <= g.goal.bound;
      std::printf("  ratio %.2f  %s", ratio, met ? "met" : "NOT met");
    }
    std::printf("\n");
  }
}

}  // namespace

void register_comparison(comparison group) {
  registry().push_back(std::make_unique<group_record>(group_record{std::move(group), {}}));
  group_record* record = registry().back().get();
  for (int round = 0; round < record->group.rounds; ++round) {
    // Iterates the stored group, not the moved-from parameter, because &s must stay valid until
    // the benchmarks run.
    for (const side& s : record->group.sides) {
      std::string name = record->group.name + "/" + s.name + "/round:" + std::to_string(round);
      benchmark::RegisterBenchmark(name.c_str(), run_side, record, &s)
          ->Iterations(1)
          ->UseRealTime()
          ->Unit(benchmark::kMillisecond);
    }
  }
}

std::size_t input_bytes(int& argc, char** argv, std::size_t default_mb) {
  static const char option[] = "--input_mb=";
  std::size_t megabytes = default_mb;
  // Slot 0, the program name, stays; other arguments move down over the removed option. If the
  // option is repeated, the last one wins.
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], option, sizeof option - 1) == 0) {
      megabytes = std::strtoul(argv[i] + sizeof option - 1, nullptr, 10);
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return megabytes * 1000 * 1000;
}

int run_comparisons(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& record : registry()) {
    if (!record->results.empty()) print_group(*record);
  }
  return 0;
}

}  // namespace ostrel_bench
