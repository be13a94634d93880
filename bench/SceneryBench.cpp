// Times the FS2004 edition's two scenery operations against real files on
// disk, and beside each its floor: the very file calls the operation made
// (reads, crash-safe write-backs, the backup copy, the existence and folder
// checks), replayed with files of the same sizes and nothing in between. The
// operation's cost over the floor is the core's own work: parsing, scanning
// and rebuilding scenery.cfg.
//
// The inputs come from scripts/make-scenery-cfg. Area numbers have three
// digits and nothing is added once Area.999 exists, so a file of N areas is
// first given room: its 16 highest three-digit areas are taken out. Register
// then brings it back to N areas with the catalogue's 16 rows (Area.984-999
// for N >= 999), and Remove starts from that result.
//
// Besides Google Benchmark's flags: the environment variable
// TESSMO_BENCH_WORK names the folder for the simulator folders (default: a
// folder "work" beside the inputs, on the same disk as the build).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fs2004/SceneryCatalog.h"
#include "AsciiCase.h"
#include "Inifile.h"
#include "MemIniFile.h"
#include "PosixFiles.h"
#include "Scenery.h"

namespace fs = std::filesystem;

namespace {

constexpr int kAreaCounts[] = {TESSMO_BENCH_AREA_COUNTS};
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
  std::size_t bytes;  // Read and Replace: the size read or written
};

// Passes every call on to the disk and, while recording, notes it.
class RecordingFiles : public IFiles {
 public:
  bool recording = false;
  std::vector<Call> calls;

  int Count(Call::Verb verb) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.verb == verb; }));
  }

  bool Exists(const std::string& path) override { return Note({Call::Exists, path}, disk_.Exists(path)); }
  bool IsReadOnly(const std::string& path) override { return Note({Call::IsReadOnly, path}, disk_.IsReadOnly(path)); }
  bool SetArchiveOnly(const std::string& path) override {
    return Note({Call::SetArchiveOnly, path}, disk_.SetArchiveOnly(path));
  }
  bool Copy(const std::string& from, const std::string& to) override {
    return Note({Call::Copy, from, to}, disk_.Copy(from, to));
  }
  ReadResult Read(const std::string& path, std::string& bytes) override {
    const ReadResult result = disk_.Read(path, bytes);
    Note({Call::Read, path, {}, bytes.size()}, true);
    return result;
  }
  bool Replace(const std::string& path, std::string_view bytes) override {
    return Note({Call::Replace, path, {}, bytes.size()}, disk_.Replace(path, bytes));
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
};

// ---------------------------------------------------------------------------
// A simulator folder with scenery.cfg and the add-on's scenery files in it.

std::string ReadInput(int areas, std::string& error) {
  const std::string path = std::string(TESSMO_BENCH_DATA_DIR) + "/scenery-" + std::to_string(areas) + ".cfg";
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
  Scenario(Operation op, int areas) : op_(op) {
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
    for (const auto& row : fs2004::SceneryCatalog) {
      const fs::path scenery = fs::path(simulator_) / PosixFiles::Native(row.Local) / "Scenery";
      fs::create_directories(scenery, failed);
      if (failed || !(std::ofstream(scenery / "area.bgl") << "bgl")) {
        error_ = "cannot write the scenery files in " + simulator_;
        return;
      }
    }
    MakeInput(areas);
  }
  ~Scenario() {
    std::error_code ignored;
    if (!sandbox_.empty()) fs::remove_all(sandbox_, ignored);
  }

  const std::string& Error() const { return error_; }
  std::size_t InputSize() const { return input_.size(); }
  int InputAreas() const { return inputAreas_; }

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
    std::string result;
    disk_.Read(config_, result);
    const int change = AreaSections(result) - inputAreas_;
    const int rows = fs2004::kSceneryRows;
    if (op_ == Operation::Register && change != rows)
      return Fail("registration added " + std::to_string(change) + " areas, not " + std::to_string(rows));
    if (op_ == Operation::Remove &&
        (change != -rows || messages_.questions != fs2004::SceneryEdition.keepQuestionCount))
      return Fail("removal changed " + std::to_string(change) + " areas after " +
                  std::to_string(messages_.questions) + " questions");
    if (messages_.others != 0) return Fail("a message box was shown");
    if (files_.Count(Call::Copy) == 0) return Fail("no backup was made");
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

  // Call for the floor once the operation is recorded.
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
  void MakeInput(int areas) {
    const std::string generated = ReadInput(areas, error_);
    if (!error_.empty()) return;
    MemIniFile ini(generated);
    const int highest = std::min(areas, kHighestAreaNumber);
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
  std::string simulator_, config_;
  std::string input_, filler_, error_;
  int inputAreas_ = 0;
  PosixFiles disk_;
  RecordingFiles files_;
  AnswerNo messages_;
};

void SetCounters(benchmark::State& state, const Scenario& scenario) {
  state.counters["areas"] = scenario.InputAreas();
  state.counters["KiB"] = static_cast<double>(scenario.InputSize()) / 1024.0;
  state.counters["reads"] = scenario.Count(Call::Read);
  state.counters["writes"] = scenario.Count(Call::Replace);
  state.counters["copies"] = scenario.Count(Call::Copy);
}

enum class Timed { Operation, Floor };

// Every timed run starts from the same file on disk; putting it back is not timed.
void Time(benchmark::State& state, Operation op, Timed timed) {
  Scenario scenario(op, static_cast<int>(state.range(0)));
  if (!scenario.Error().empty() || !scenario.Record()) {
    state.SkipWithError(scenario.Error().c_str());
    return;
  }
  if (timed == Timed::Floor) scenario.PrepareFiller();
  for (auto _ : state) {
    state.PauseTiming();
    const bool restored = scenario.Restore();
    state.ResumeTiming();
    if (!restored || !(timed == Timed::Floor ? scenario.Replay() : scenario.Run())) {
      state.SkipWithError(timed == Timed::Floor ? "the replayed file calls failed or read other sizes"
                                                : "a timed run failed");
      break;
    }
  }
  SetCounters(state, scenario);
}

// ---------------------------------------------------------------------------
// Google Benchmark's console output, then each operation beside its floor.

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
      Result& result = results_[run.run_name.function_name][std::stol(run.run_name.args)];
      if (result.fromMedian && !median) continue;
      result.fromMedian = median;
      result.milliseconds = run.GetAdjustedRealTime() * MillisecondsPer(run.time_unit);
      result.areas = CounterOf(run, "areas");
      result.kib = CounterOf(run, "KiB");
      result.reads = CounterOf(run, "reads");
      result.writes = CounterOf(run, "writes");
      result.copies = CounterOf(run, "copies");
    }
  }

  void PrintRatios() const {
    std::ostringstream table;
    table << "\noperation        areas in  file KiB    op ms  floor ms  op/floor  reads writes copies\n";
    bool any = false;
    for (Operation op : {Operation::Register, Operation::Remove}) {
      const auto ops = results_.find(std::string(NameOf(op)));
      const auto floors = results_.find(std::string(NameOf(op)) + "_floor");
      if (ops == results_.end() || floors == results_.end()) continue;
      for (const auto& [args, result] : ops->second) {
        const auto floor = floors->second.find(args);
        if (floor == floors->second.end()) continue;
        char line[160];
        std::snprintf(line, sizeof line, "%-16s %8.0f %9.0f %8.1f %9.1f %9.2f %6.0f %6.0f %6.0f\n", NameOf(op),
                      result.areas, result.kib, result.milliseconds, floor->second.milliseconds,
                      result.milliseconds / floor->second.milliseconds, result.reads, result.writes, result.copies);
        table << line;
        any = true;
      }
    }
    if (any) std::fputs(table.str().c_str(), stdout);
  }

 private:
  struct Result {
    bool fromMedian = false;
    double milliseconds = 0, areas = 0, kib = 0, reads = 0, writes = 0, copies = 0;
  };

  static double MillisecondsPer(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kNanosecond: return 1e-6;
      case benchmark::kMicrosecond: return 1e-3;
      case benchmark::kMillisecond: return 1.0;
      case benchmark::kSecond: return 1e3;
    }
    return 1.0;
  }
  static double CounterOf(const Run& run, const char* name) {
    const auto found = run.counters.find(name);
    return found == run.counters.end() ? 0 : static_cast<double>(found->second);
  }

  // function name -> file size argument -> result
  std::map<std::string, std::map<long, Result>> results_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  for (Operation op : {Operation::Register, Operation::Remove}) {
    const std::string name = NameOf(op);
    auto* timed = benchmark::RegisterBenchmark(name.c_str(), Time, op, Timed::Operation);
    auto* floor = benchmark::RegisterBenchmark((name + "_floor").c_str(), Time, op, Timed::Floor);
    for (auto* b : {timed, floor}) {
      for (int areas : kAreaCounts) b->Arg(areas);
      b->UseRealTime()->Unit(benchmark::kMillisecond);
    }
  }

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return reporter.failed ? 1 : 0;
}
