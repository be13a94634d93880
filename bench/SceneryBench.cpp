// Times the FS2004 edition's two scenery operations against real files on
// disk, and beside each its floor: the least I/O any crash-safe action must
// do, one whole read of scenery.cfg and two safe writes (the backup, then the
// new file), with the very bytes the operation read and wrote. Work that need
// not be done shows as the distance to it. A second floor replays the file
// calls the operation itself made (reads, write-backs, the backup copy, the
// existence and folder checks): the distance to that one is the core's own
// parsing, scanning and rebuilding.
//
// The inputs come from scripts/make-scenery-cfg: N areas and M other
// sections. Area numbers have three digits and nothing is added once
// Area.999 exists, so a file is first given room: its 16 highest three-digit
// areas are taken out. Register then brings it back to N areas with the
// catalogue's 16 rows (Area.984-999 for N >= 999), and Remove starts from
// that result.
//
// Each benchmark runs the operation, the floor and the replayed calls in turn,
// --pairs=N times (default 15), and reports their medians, wall and CPU time.
// Besides Google Benchmark's flags, --max_ratio=R makes the program fail when
// an operation's median takes more than R times its floor's, so that a test
// run notices a lost fast path. The environment
// variable TESSMO_BENCH_WORK names the folder for the simulator folders
// (default: a folder "work" beside the inputs, on the same disk as the build).
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fs2004/SceneryCatalog.h"
#include "AsciiCase.h"
#include "Inifile.h"
#include "MemIniFile.h"
#include "PosixFiles.h"
#include "Scenery.h"

namespace fs = std::filesystem;

namespace {

struct Shape {
  int areas;
  int others;  // sections that are no areas
};
constexpr Shape kShapes[] = {TESSMO_BENCH_SHAPES};
constexpr int kHighestAreaNumber = 999;

enum class Operation { Register, Remove };

const char* NameOf(Operation op) { return op == Operation::Register ? "RegisterScenery" : "DeleteScenery"; }

// ---------------------------------------------------------------------------
// The file calls an operation makes.

struct Call {
  enum Verb { Exists, IsReadOnly, SetArchiveOnly, Copy, Read, Replace, AnyMatch, Remove };
  Call(Verb verb, std::string path, std::string to = {}, std::size_t bytes = 0)
      : verb(verb), path(std::move(path)), to(std::move(to)), bytes(bytes) {}
  Verb verb;
  std::string path;
  std::string to;     // Copy's target
  std::size_t bytes;  // the size read or written; Copy: the size copied
};

// Passes every call on to the disk and, while recording, notes it.
class RecordingFiles : public IFiles {
 public:
  bool recording = false;
  std::vector<Call> calls;

  int Count(Call::Verb verb) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.verb == verb; }));
  }
  // Bytes that came from the disk and that went to it; a copy counts both
  // ways, a copy written from memory as a write.
  std::size_t BytesRead() const { return Sum({Call::Read, Call::Copy}); }
  std::size_t BytesWritten() const { return Sum({Call::Replace, Call::Copy}); }

  bool Exists(const std::string& path) override { return Note({Call::Exists, path}, disk_.Exists(path)); }
  bool IsReadOnly(const std::string& path) override { return Note({Call::IsReadOnly, path}, disk_.IsReadOnly(path)); }
  bool SetArchiveOnly(const std::string& path) override {
    return Note({Call::SetArchiveOnly, path}, disk_.SetArchiveOnly(path));
  }
  bool Copy(const std::string& from, const std::string& to) override {
    struct stat st {};
    const std::size_t size = ::stat(PosixFiles::Native(from).c_str(), &st) == 0 ? st.st_size : 0;
    return Note({Call::Copy, from, to, size}, disk_.Copy(from, to));
  }
  // A copy written from memory is a write of the backup.
  bool CopyHeld(const std::string& from, std::string_view bytes, const std::string& to) override {
    return Note({Call::Replace, to, {}, bytes.size()}, disk_.CopyHeld(from, bytes, to));
  }
  ReadResult Read(const std::string& path, std::string& bytes, std::uint64_t limit, std::uint64_t& size) override {
    const ReadResult result = disk_.Read(path, bytes, limit, size);
    Note({Call::Read, path, {}, bytes.size()}, true);
    return result;
  }
  // A comparing read reads the file.
  bool Holds(const std::string& path, std::string_view bytes) override {
    const bool same = disk_.Holds(path, bytes);
    Note({Call::Read, path, {}, bytes.size()}, true);
    return same;
  }
  bool Replace(const std::string& path, std::string_view bytes) override {
    return Note({Call::Replace, path, {}, bytes.size()}, disk_.Replace(path, bytes));
  }
  ReplaceResult ReplaceInPieces(const std::string& path,
                                const std::function<bool(const PutPiece&)>& content) override {
    std::size_t size = 0;
    const ReplaceResult result = disk_.ReplaceInPieces(path, [&](const PutPiece& put) {
      return content([&](std::string_view piece) {
        size += piece.size();
        return put(piece);
      });
    });
    Note({Call::Replace, path, {}, size}, result == ReplaceResult::Replaced);
    return result;
  }
  MatchResult AnyMatch(const std::string& pattern) override {
    const MatchResult result = disk_.AnyMatch(pattern);
    Note({Call::AnyMatch, pattern}, true);
    return result;
  }
  bool Remove(const std::string& path) override { return Note({Call::Remove, path}, disk_.Remove(path)); }
  // Not used by the scenery operations.
  bool CanRead(const std::string& path) override { return disk_.CanRead(path); }
  Presence Look(const std::string& path) override { return disk_.Look(path); }

 private:
  std::size_t Sum(std::initializer_list<Call::Verb> verbs) const {
    std::size_t sum = 0;
    for (const Call& call : calls)
      if (std::find(verbs.begin(), verbs.end(), call.verb) != verbs.end()) sum += call.bytes;
    return sum;
  }
  bool Note(Call call, bool result) {
    if (recording) calls.push_back(std::move(call));
    return result;
  }
  PosixFiles disk_;
};

// Answers No to every question: removal keeps no area.
class AnswerNo : public IMessages {
 public:
  using IMessages::Show;
  int questions = 0;
  int others = 0;
  int Show(BoxKind kind, const Bilingual&, const Bilingual&, std::string_view) override {
    (kind == BoxKind::Question ? questions : others)++;
    return 7;  // IDNO
  }
  int Show(BoxKind kind, const Bilingual& text, const Bilingual& caption, std::string_view first,
           std::string_view) override {
    return Show(kind, text, caption, first);
  }
};

// ---------------------------------------------------------------------------
// A simulator folder with scenery.cfg and the add-on's scenery files in it.

std::string ReadInput(Shape shape, std::string& error) {
  const std::string path = std::string(TESSMO_BENCH_DATA_DIR) + "/scenery-" + std::to_string(shape.areas) + "-" +
                           std::to_string(shape.others) + ".cfg";
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return {};
  }
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every [Area.N] section, those past Area.999 too (the store leaves them alone).
int AreaSections(const std::string& bytes) {
  std::vector<std::string> names;
  MemIniFile(bytes).ReadSections(names);
  return static_cast<int>(std::count_if(names.begin(), names.end(), [](const std::string& name) {
    return name.size() > 5 && EqualIgnoringAsciiCase(std::string_view(name).substr(0, 5), "Area.");
  }));
}

class Scenario {
 public:
  Scenario(Operation op, Shape shape) : op_(op) {
    const char* base = std::getenv("TESSMO_BENCH_WORK");
    fs::path root = base && *base ? fs::path(base) : fs::path(TESSMO_BENCH_DATA_DIR) / "work";
    std::error_code failed;
    fs::create_directories(root, failed);
    std::string folder = (root / "tessmo-XXXXXX").string();
    if (failed || !::mkdtemp(folder.data())) {
      error_ = "cannot make a folder in " + root.string();
      return;
    }
    sandbox_ = folder;
    simulator_ = (sandbox_ / "FS9").string();
    config_ = simulator_ + "/scenery.cfg";
    backup_ = simulator_ + "/scenery.MV_BAK";
    for (const auto& row : fs2004::SceneryCatalog) {
      const fs::path scenery = fs::path(simulator_) / PosixFiles::Native(row.Local) / "Scenery";
      fs::create_directories(scenery, failed);
      if (failed || !(std::ofstream(scenery / "area.bgl") << "bgl")) {
        error_ = "cannot write the scenery files in " + simulator_;
        return;
      }
    }
    MakeInput(shape);
  }
  ~Scenario() {
    std::error_code ignored;
    if (!sandbox_.empty()) fs::remove_all(sandbox_, ignored);
  }

  const std::string& Error() const { return error_; }
  std::size_t InputSize() const { return input_.size(); }
  int InputAreas() const { return inputAreas_; }
  std::size_t BytesRead() const { return files_.BytesRead(); }
  std::size_t BytesWritten() const { return files_.BytesWritten(); }
  std::size_t FloorBytesRead() const { return input_.size(); }
  std::size_t FloorBytesWritten() const { return input_.size() + result_.size(); }

  // Puts the input back in place, written and flushed like a write-back, so
  // that every timed run starts from the same file on disk.
  bool Restore() { return disk_.Replace(config_, input_); }

  bool Run() {
    for (auto& entry : fs2004::AData) entry = A_DATA{};
    TSceneryMachine machine{files_, messages_, {}, [] { return true; }};
    const TSceneryFolders folders{simulator_, simulator_};  // the add-on in the simulator folder
    return op_ == Operation::Register ? RegisterScenery(fs2004::SceneryEdition, machine, folders)
                                      : DeleteScenery(fs2004::SceneryEdition, machine, folders);
  }

  // One run, recorded and checked: the calls the floor replays.
  bool Record() {
    if (!Restore()) return Fail("cannot write " + config_);
    files_.calls.clear();
    files_.recording = true;
    messages_ = AnswerNo{};
    const bool ok = Run();
    files_.recording = false;
    if (!ok) return Fail(std::string(NameOf(op_)) + " failed");
    disk_.Read(config_, result_);
    const int change = AreaSections(result_) - inputAreas_;
    const int rows = fs2004::kSceneryRows;
    if (op_ == Operation::Register && change != rows)
      return Fail("registration added " + std::to_string(change) + " areas, not " + std::to_string(rows));
    if (op_ == Operation::Remove &&
        (change != -rows || messages_.questions != fs2004::SceneryEdition.keepQuestionCount))
      return Fail("removal changed " + std::to_string(change) + " areas after " +
                  std::to_string(messages_.questions) + " questions");
    if (messages_.others != 0) return Fail("a message box was shown");
    std::string backup;
    if (disk_.Read(backup_, backup) != IFiles::ReadResult::Ok || backup != input_)
      return Fail("the backup is not the file as it was");
    return true;
  }
  // How many calls of the kind the recorded run made.
  int Count(Call::Verb verb) const { return files_.Count(verb); }

  // The floor: the recorded calls again, with content of the recorded sizes.
  bool Replay() {
    std::string bytes;
    bool ok = true;
    for (const Call& call : files_.calls) {
      switch (call.verb) {
        case Call::Exists: disk_.Exists(call.path); break;
        case Call::IsReadOnly: disk_.IsReadOnly(call.path); break;
        case Call::SetArchiveOnly: disk_.SetArchiveOnly(call.path); break;
        case Call::Copy: ok = disk_.Copy(call.path, call.to) && ok; break;
        case Call::Read: ok = disk_.Read(call.path, bytes) == IFiles::ReadResult::Ok && bytes.size() == call.bytes && ok; break;
        case Call::Replace: ok = disk_.Replace(call.path, std::string_view(filler_).substr(0, call.bytes)) && ok; break;
        case Call::AnyMatch: disk_.AnyMatch(call.path); break;
        case Call::Remove: disk_.Remove(call.path); break;
      }
    }
    return ok;
  }

  // The floor: the file read whole, then the backup and the new file written
  // the safe way, with the bytes the operation read and wrote.
  bool Floor() {
    std::string bytes;
    return disk_.Read(config_, bytes) == IFiles::ReadResult::Ok && bytes.size() == input_.size() &&
           disk_.Replace(backup_, bytes) && disk_.Replace(config_, result_);
  }

  // Call for the replayed floor once the operation is recorded.
  void PrepareFiller() {
    std::size_t largest = 0;
    for (const Call& call : files_.calls) largest = std::max(largest, call.bytes);
    filler_.clear();
    while (filler_.size() < largest) filler_ += input_;
  }

 private:
  bool Fail(std::string error) {
    error_ = std::move(error);
    return false;
  }

  // Register's input: the generated file less its 16 highest three-digit
  // areas. Remove's input: what registration makes of that.
  void MakeInput(Shape shape) {
    const std::string generated = ReadInput(shape, error_);
    if (!error_.empty()) return;
    MemIniFile ini(generated);
    const int highest = std::min(shape.areas, kHighestAreaNumber);
    for (int number = highest - fs2004::kSceneryRows + 1; number <= highest; ++number) {
      char name[32];
      std::snprintf(name, sizeof name, "Area.%03d", number);
      ini.EraseSection(name);
    }
    input_ = ini.Text();
    inputAreas_ = AreaSections(input_);
    if (op_ == Operation::Remove) {
      const Operation wanted = op_;
      op_ = Operation::Register;
      if (!Record()) return;
      op_ = wanted;
      disk_.Read(config_, input_);
      inputAreas_ = AreaSections(input_);
      files_.calls.clear();
    }
  }

  Operation op_;
  fs::path sandbox_;
  std::string simulator_, config_, backup_;
  std::string input_, result_, filler_, error_;
  int inputAreas_ = 0;
  PosixFiles disk_;
  RecordingFiles files_;
  AnswerNo messages_;
};

// Wall and CPU time of one timed call, in milliseconds.
struct Sample {
  double wall = 0, cpu = 0;
};

double CpuMilliseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

template <typename Call>
bool Measure(Call call, std::vector<Sample>& samples) {
  const auto wallStart = std::chrono::steady_clock::now();
  const double cpuStart = CpuMilliseconds();
  const bool ok = call();
  samples.push_back(Sample{std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count(),
                           CpuMilliseconds() - cpuStart});
  return ok;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double MedianOf(const std::vector<Sample>& samples, double Sample::*field) {
  std::vector<double> values;
  for (const Sample& sample : samples) values.push_back(sample.*field);
  return Median(values);
}

// Each iteration times the operation, then the floor, then the replayed
// calls, each from the same file on disk (putting it back is not timed), so
// that the three see the same load on a shared machine; their medians go
// into the counters. The benchmark's own time is the operation's.
void Time(benchmark::State& state, Operation op) {
  Scenario scenario(op, Shape{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))});
  if (!scenario.Error().empty() || !scenario.Record()) {
    state.SkipWithError(scenario.Error().c_str());
    return;
  }
  scenario.PrepareFiller();
  std::vector<Sample> ops, floors, replays;
  for (auto _ : state) {
    bool ok = scenario.Restore() && Measure([&] { return scenario.Run(); }, ops);
    state.SetIterationTime(ops.back().wall / 1e3);
    ok = ok && scenario.Restore() && Measure([&] { return scenario.Floor(); }, floors);
    ok = ok && scenario.Restore() && Measure([&] { return scenario.Replay(); }, replays);
    if (!ok) {
      state.SkipWithError("a timed run failed, or the floor's file calls did");
      break;
    }
  }
  constexpr double kKiB = 1024.0;
  state.counters["areas"] = scenario.InputAreas();
  state.counters["KiB"] = static_cast<double>(scenario.InputSize()) / kKiB;
  state.counters["op_ms"] = MedianOf(ops, &Sample::wall);
  state.counters["floor_ms"] = MedianOf(floors, &Sample::wall);
  state.counters["replay_ms"] = MedianOf(replays, &Sample::wall);
  state.counters["op_cpu_ms"] = MedianOf(ops, &Sample::cpu);
  state.counters["floor_cpu_ms"] = MedianOf(floors, &Sample::cpu);
  state.counters["readKiB"] = static_cast<double>(scenario.BytesRead()) / kKiB;
  state.counters["writtenKiB"] = static_cast<double>(scenario.BytesWritten()) / kKiB;
  state.counters["floorReadKiB"] = static_cast<double>(scenario.FloorBytesRead()) / kKiB;
  state.counters["floorWrittenKiB"] = static_cast<double>(scenario.FloorBytesWritten()) / kKiB;
  state.counters["reads"] = scenario.Count(Call::Read);
  state.counters["writes"] = scenario.Count(Call::Replace);
  state.counters["copies"] = scenario.Count(Call::Copy);
}

// ---------------------------------------------------------------------------
// Google Benchmark's console output, then each operation beside its floors.

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colour only on a terminal: the test command keeps the output in a log.
  RatioReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  bool failed = false;

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) {
        failed = true;
        continue;
      }
      // The median of repetitions where there are some, else the one run.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      Result& result = results_[run.run_name.function_name][ShapeOf(run.run_name.args)];
      if (result.fromMedian && !median) continue;
      result.fromMedian = median;
      for (const auto& [name, counter] : run.counters) result.counters[name] = counter;
    }
  }

  // Prints each operation beside its floors; false when one took more than
  // maxRatio times its floor (maxRatio 0: no bound).
  bool PrintRatios(double maxRatio) const {
    std::ostringstream table;
    table << "\nwall and CPU time: medians of the paired runs; KiB read and written by the operation | by the floor\n"
             "operation        areas  others  file KiB    op ms  floor ms  op/floor  replay ms  op/replay"
             "  op cpu  floor cpu  cpu ratio      read KiB       written KiB  reads writes copies\n";
    bool within = true;
    for (Operation op : {Operation::Register, Operation::Remove}) {
      const auto ops = results_.find(std::string(NameOf(op)));
      if (ops == results_.end()) continue;
      for (const auto& [shape, result] : ops->second) {
        auto at = [&](const char* name) {
          const auto found = result.counters.find(name);
          return found == result.counters.end() ? 0.0 : static_cast<double>(found->second);
        };
        const double ratio = at("op_ms") / at("floor_ms");
        const bool over = maxRatio > 0 && ratio > maxRatio;
        char line[320];
        std::snprintf(line, sizeof line,
                      "%-16s %5.0f %7ld %9.0f %8.1f %9.1f %9.2f %10.1f %10.2f %7.1f %10.1f %10.2f %6.0f | %-6.0f "
                      "%7.0f | %-6.0f %5.0f %6.0f %6.0f%s\n",
                      NameOf(op), at("areas"), shape.first, at("KiB"), at("op_ms"), at("floor_ms"), ratio,
                      at("replay_ms"), at("op_ms") / at("replay_ms"), at("op_cpu_ms"), at("floor_cpu_ms"),
                      at("op_cpu_ms") / at("floor_cpu_ms"), at("readKiB"), at("floorReadKiB"), at("writtenKiB"),
                      at("floorWrittenKiB"), at("reads"), at("writes"), at("copies"), over ? "  over the bound" : "");
        table << line;
        within = within && !over;
      }
    }
    std::fputs(table.str().c_str(), stdout);
    if (!within) std::printf("an operation took more than %.2f times its floor\n", maxRatio);
    return within;
  }

 private:
  struct Result {
    bool fromMedian = false;
    std::map<std::string, benchmark::Counter> counters;
  };

  // "areas:980/others:10000" as others, then areas: the order of file sizes
  static std::pair<long, long> ShapeOf(const std::string& args) {
    long areas = 0, others = 0;
    std::sscanf(args.c_str(), "areas:%ld/others:%ld", &areas, &others);
    return {others, areas};
  }

  // function name -> shape -> result
  std::map<std::string, std::map<std::pair<long, long>, Result>> results_;
};

// Takes --max_ratio=R and --pairs=N out of the arguments.
void TakeOwnFlags(int& argc, char** argv, double& maxRatio, int& pairs) {
  static constexpr std::string_view kMaxRatio = "--max_ratio=", kPairs = "--pairs=";
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, kMaxRatio.size()) == kMaxRatio)
      maxRatio = std::atof(argv[i] + kMaxRatio.size());
    else if (arg.substr(0, kPairs.size()) == kPairs)
      pairs = std::max(1, std::atoi(argv[i] + kPairs.size()));
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
}

}  // namespace

int main(int argc, char** argv) {
  double maxRatio = 0;
  int pairs = 15;
  TakeOwnFlags(argc, argv, maxRatio, pairs);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  for (Operation op : {Operation::Register, Operation::Remove}) {
    auto* b = benchmark::RegisterBenchmark(NameOf(op), Time, op);
    for (const Shape& shape : kShapes) b->Args({shape.areas, shape.others});
    b->ArgNames({"areas", "others"})->Iterations(pairs)->UseManualTime()->Unit(benchmark::kMillisecond);
  }

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const bool within = reporter.PrintRatios(maxRatio);
  benchmark::Shutdown();
  return reporter.failed || !within ? 1 : 0;
}
