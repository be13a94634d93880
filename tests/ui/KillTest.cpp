// A program killed in the middle of a scenery action, as Task Manager ends
// it: scenery.cfg must afterwards hold exactly its old or exactly its new
// bytes, the backup and NewScenery.CFG must be whole copies, and a temporary
// file left behind must not trouble the next run. (A power cut also loses
// what the disk had not stored yet; a kill cannot show that.) The library is
// a realistic one of 10,000 areas, so that every step takes long enough for
// a kill to land in it.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "SceneryActionTest.h"

namespace ui {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

enum class Action { Register, Remove };

const char* NameOf(Action action) { return action == Action::Register ? "registration" : "removal"; }
void PrintTo(Action action, std::ostream* out) { *out << NameOf(action); }
Action Other(Action action) { return action == Action::Register ? Action::Remove : Action::Register; }

long long Ms(Clock::duration d) { return std::chrono::duration_cast<milliseconds>(d).count(); }

// The large library with room for the add-on: area numbers have three digits
// and nothing is added once Area.999 exists, so the highest three-digit areas
// go, one per row. The areas past Area.999 stay, as a real library has them.
std::string LargeLibraryWithRoomFor(std::size_t rows) {
  // A full path: the file helpers use the \\?\ form, which takes no relative one.
  wchar_t full[MAX_PATH];
  const DWORD length = GetFullPathNameW(LargeLibraryPath().c_str(), MAX_PATH, full, nullptr);
  if (length == 0 || length >= MAX_PATH) return {};
  const auto bytes = ReadBytes(full);
  if (!bytes) return {};
  char first[32];
  std::snprintf(first, sizeof first, "[Area.%03d]\r\n", static_cast<int>(1000 - rows));
  const auto from = bytes->find(first);
  const auto to = bytes->find("[Area.1000]\r\n");
  if (from == std::string::npos || to == std::string::npos) return {};
  return bytes->substr(0, from) + bytes->substr(to);
}

std::wstring Joined(const std::vector<std::wstring>& names) {
  std::wstring text;
  for (const auto& name : names) text += (text.empty() ? L"" : L", ") + name;
  return text;
}

std::size_t AreaCount(const std::string& bytes) {
  std::size_t count = 0;
  for (auto at = bytes.find("[Area."); at != std::string::npos; at = bytes.find("[Area.", at + 1)) ++count;
  return count;
}

// What a file holds after a kill, against what the action started from and
// what it makes.
enum class State { Missing, Old, New, Other };

const char* NameOf(State state) {
  switch (state) {
    case State::Missing: return "missing";
    case State::Old: return "old";
    case State::New: return "new";
    case State::Other: return "OTHER";
  }
  return "?";
}

class KillTest : public SceneryActionTest {
 protected:
  // Every row's scenery on disk and the library in the state the action
  // starts from; one uninterrupted run learns the bytes it makes and how long
  // it takes from the last answer to the completion box.
  void Prepare(Edition e, Action a) {
    Install(e, Language::English);
    PutAllRows();
    const std::string unregistered = LargeLibraryWithRoomFor(Rows().size());
    ASSERT_FALSE(unregistered.empty()) << "no library of 10,000 areas at \"" << Utf8(LargeLibraryPath())
                                       << "\" (--large-library)";
    WriteBytes(Config(), unregistered);
    if (a == Action::Remove) {
      ASSERT_NO_FATAL_FAILURE(RunThrough(Action::Register));
    }
    before = ConfigBytes();
    took = RunThrough(a);
    after = ConfigBytes();
    ASSERT_NE(before, after) << "the " << NameOf(a) << " changed nothing";
    // Again from the same files: the first start of a program is the slowest,
    // and the kills are to be spread over the work, not over a cold start.
    PutBack();
    took = std::min(took, RunThrough(a));
    EXPECT_EQ(ConfigBytes(), after) << "a second run made other bytes";
    EXPECT_EQ(ReadBytes(Backup()), before);
    if (e == Edition::Fs2004) {
      EXPECT_EQ(ReadBytes(NewSceneryCfg()), after);
    }
    EXPECT_TRUE(Leftovers().empty()) << Utf8(Joined(Leftovers()));
    std::printf("%s %s: %zu -> %zu areas, %zu -> %zu bytes, %lld ms from the last answer to the completion box\n",
                Name(e), NameOf(a), AreaCount(before), AreaCount(after), before.size(), after.size(), Ms(took));
  }

  // The files as a finished earlier action leaves them before this one runs:
  // the library, no backup or unfinished file of this run yet, and (FS2004)
  // NewScenery.CFG the copy of the library.
  void PutBack() {
    WriteBytes(Config(), before);
    DeleteFileW(Backup().c_str());
    for (const auto& name : Leftovers()) DeleteFileW((sandbox.SimulatorFolder() + L"\\" + name).c_str());
    if (edition == Edition::Fs2004) WriteBytes(NewSceneryCfg(), before);
  }

  // The first box of the process showing the message.
  std::optional<MessageBoxView> WaitForBox(const Message& message, milliseconds timeout = kDefaultTimeout) {
    const std::wstring text = BoxText(message, language);
    std::optional<MessageBoxView> found;
    WaitUntil(
        [&] {
          for (auto& box : FindMessageBoxes(run->pid()))
            if (box.text == text) return static_cast<bool>(found = box);
          return false;
        },
        timeout);
    return found;
  }

  // Starts the program and the action, answering so that the action goes on
  // and changes the file: Yes to its question and, when the FS2004 edition
  // asks whether to keep its AFCAD2 area (registered, files present), No.
  // Gives the moment of the last answer, after which the program works on the
  // files without a break.
  Clock::time_point Begin(Action a) {
    const bool keepQuestion = a == Action::Remove && edition == Edition::Fs2004 &&
                              ConfigBytes().find("\r\nTitle=Mirtaval - AFCAD2\r\n") != std::string::npos;
    StartProgram();
    if (!main) return Clock::now();
    Click(Control(main, a == Action::Register ? IdAction1 : IdAction2));
    if (keepQuestion) Expect(kDeleteQuestion, IDYES);
    const auto last = WaitForBox(keepQuestion ? kKeepAfcad2 : a == Action::Register ? kRegisterQuestion : kDeleteQuestion);
    EXPECT_TRUE(last) << "no question";
    if (last) Answer(*last, keepQuestion ? IDNO : IDYES);
    return Clock::now();
  }

  // One run to its completion box; gives its time from the last answer.
  Clock::duration RunThrough(Action a) {
    const auto start = Begin(a);
    const auto done = WaitForBox(a == Action::Register ? kRegisterDone : kDeleteDone, std::chrono::seconds(60));
    const auto took = Clock::now() - start;
    EXPECT_TRUE(done) << "the " << NameOf(a) << " did not complete";
    if (done) Answer(*done, IDOK);
    if (main) ExpectIdle();
    EXPECT_TRUE(run->Kill());  // ended like any other run, at rest
    return took;
  }

  // Watches without a pause (the steps it waits for last a few milliseconds)
  // and kills the program as soon as `begun` holds, or once it has ended or
  // the action's time has passed twice over. Whether `begun` was seen.
  bool KillWhen(const std::function<bool()>& begun) {
    const auto giveUp = Clock::now() + 2 * took + std::chrono::seconds(2);
    bool seen = false;
    while (!(seen = begun()) && run->IsRunning() && Clock::now() < giveUp) Sleep(0);
    EXPECT_TRUE(run->Kill());
    return seen;
  }

  State StateOf(const std::optional<std::string>& bytes) const {
    if (!bytes) return State::Missing;
    return *bytes == before ? State::Old : *bytes == after ? State::New : State::Other;
  }

  std::string before, after;
  Clock::duration took{};
};

// ---------------------------------------------------------------------------
// Kills spread over the whole action: before the backup, in the reading,
// writing, flushing and renaming of the library, in the NewScenery.CFG copy,
// and after the completion box.

struct KillCase {
  const char* name;
  Edition edition;
  Action action;
  int kills;
  milliseconds budget;  // the loop stops early once it has spent this
};

void PrintTo(const KillCase& c, std::ostream* out) { *out << c.name; }

struct Tally {
  int kills = 0, old = 0, fresh = 0, other = 0, temporary = 0, backup = 0, newScenery = 0;
};

class KillAtAnyMoment : public KillTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillAtAnyMoment, LeavesTheOldOrTheNewLibraryAndNothingTheNextRunTripsOver) {
  const KillCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Prepare(c.edition, c.action));
  Tally tally;
  std::vector<std::pair<Clock::duration, std::string>> timeline;  // one line per kill
  const auto end = Clock::now() + c.budget;
  for (int i = 0; i < c.kills && Clock::now() < end; ++i) {
    PutBack();
    // Over 0 .. 1.2 times the measured duration, in golden-ratio steps: every
    // stretch of kills, also one the time budget cuts short, covers the whole.
    const double share = std::fmod((i + 1) * 0.6180339887498949, 1.0);
    const auto delay = std::chrono::duration_cast<Clock::duration>(took * (1.2 * share));
    const auto start = Begin(c.action);
    ASSERT_TRUE(main);
    const auto at = start + delay;
    for (auto now = Clock::now(); now < at; now = Clock::now())
      Sleep(static_cast<DWORD>(std::max<long long>(1, Ms(at - now))));
    const auto killedAt = Clock::now() - start;
    ASSERT_TRUE(run->Kill()) << "the program outlived TerminateProcess";

    const auto configBytes = ReadBytes(Config());
    const State config = StateOf(configBytes);
    const State backup = StateOf(ReadBytes(Backup()));
    const State newScenery = StateOf(ReadBytes(NewSceneryCfg()));
    const std::wstring left = Joined(Leftovers());
    const bool temporary = !left.empty();
    ++tally.kills;
    tally.old += config == State::Old;
    tally.fresh += config == State::New;
    tally.other += config == State::Other;
    tally.temporary += temporary;
    tally.backup += backup != State::Missing;
    tally.newScenery += newScenery == State::New;
    const std::string odd = config == State::Other ? ", " + std::to_string(configBytes->size()) + " bytes, " +
                                                         std::to_string(AreaCount(*configBytes)) + " areas"
                                                   : "";
    char line[300];
    std::snprintf(line, sizeof line,
                  "kill %2d at %4lld ms (aimed %4lld): scenery.cfg %s%s, backup %s, NewScenery.CFG %s, left over: %s\n",
                  i + 1, Ms(killedAt), Ms(delay), NameOf(config), odd.c_str(), NameOf(backup),
                  edition == Edition::Fs2004 ? NameOf(newScenery) : "-", temporary ? Utf8(left).c_str() : "nothing");
    timeline.emplace_back(killedAt, line);

    EXPECT_TRUE(config == State::Old || config == State::New)
        << "kill " << i + 1 << " at " << Ms(killedAt) << " ms left scenery.cfg neither old nor new" << odd;
    EXPECT_TRUE(backup == State::Missing || backup == State::Old)
        << "kill " << i + 1 << " left a backup that is not a whole copy of the old library";
    if (edition == Edition::Fs2004) {
      EXPECT_TRUE(newScenery == State::Old || newScenery == State::New)
          << "kill " << i + 1 << " left NewScenery.CFG neither the old copy nor the new library";
    } else {
      EXPECT_EQ(newScenery, State::Missing);
    }

    if (temporary) {
      // The next run, on whatever the kill left, must not trip over the file.
      RunThrough(c.action);
      EXPECT_EQ(StateOf(ReadBytes(Config())), State::New) << "the run after kill " << i + 1;
      EXPECT_TRUE(Leftovers().empty()) << "the run after kill " << i + 1 << " left " << Utf8(Joined(Leftovers()));
    }
  }
  std::sort(timeline.begin(), timeline.end());
  for (const auto& kill : timeline) std::fputs(kill.second.c_str(), stdout);
  std::printf("%s %s, %d kills: scenery.cfg old %d, new %d, neither %d; files left over %d; backup begun %d%s\n",
              Name(c.edition), NameOf(c.action), tally.kills, tally.old, tally.fresh, tally.other, tally.temporary,
              tally.backup,
              c.edition == Edition::Fs2004 ? (", NewScenery.CFG new " + std::to_string(tally.newScenery)).c_str() : "");
}

const KillCase kKillCases[] = {
    {"Fs2004Registration", Edition::Fs2004, Action::Register, 48, milliseconds(15000)},
    {"Fs2004Removal", Edition::Fs2004, Action::Remove, 48, milliseconds(15000)},
    {"Fs2002Registration", Edition::Fs2002, Action::Register, 24, milliseconds(7000)},
    {"Fs2002Removal", Edition::Fs2002, Action::Remove, 24, milliseconds(7000)},
};

INSTANTIATE_TEST_SUITE_P(Cases, KillAtAnyMoment, ::testing::ValuesIn(kKillCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// A kill while the new library is being written leaves its temporary file.
// The other action then finds nothing to change (a registration of what is
// registered, a removal from a library without the add-on's areas) and writes
// nothing, so it is the run that must clear the file away by itself.

class KillLeavesATemporaryFile : public KillTest, public ::testing::WithParamInterface<Action> {};

TEST_P(KillLeavesATemporaryFile, NextRunWithNothingToChangeRemovesIt) {
  const Action killed = GetParam();
  ASSERT_NO_FATAL_FAILURE(Prepare(Edition::Fs2004, killed));
  // The file lives only while it is written and flushed; the program may
  // move it into place between the sight of it and the kill, so a few tries.
  for (int attempt = 1; attempt <= 5 && !IsFile(Temporary()); ++attempt) {
    PutBack();
    Begin(killed);
    ASSERT_TRUE(main);
    KillWhen([&] { return IsFile(Temporary()); });
  }
  ASSERT_TRUE(IsFile(Temporary())) << "no kill landed while the temporary file was there";
  EXPECT_EQ(StateOf(ReadBytes(Config())), State::Old) << "the kill came before the library was replaced";

  const Action next = Other(killed);
  RunThrough(next);
  EXPECT_EQ(StateOf(ReadBytes(Config())), State::Old) << "the " << NameOf(next) << " had nothing to change";
  EXPECT_TRUE(Leftovers().empty()) << "the " << NameOf(next) << " left " << Utf8(Joined(Leftovers()));
}

INSTANTIATE_TEST_SUITE_P(Killed, KillLeavesATemporaryFile, ::testing::Values(Action::Register, Action::Remove),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

// ---------------------------------------------------------------------------
// Kills aimed at the two copies a registration makes, the backup and
// NewScenery.CFG, which last a millisecond or two each: watched for and
// killed the moment they begin (the target or a file named after it
// appears or changes). A copy the kill cut short must not pass for a whole
// one, and the next run must finish the work and leave nothing behind.

enum class Copy { Backup, NewScenery };

const char* NameOf(Copy copy) { return copy == Copy::Backup ? "backup" : "NewScenery.CFG"; }
void PrintTo(Copy copy, std::ostream* out) { *out << NameOf(copy); }

class KillInACopy : public KillTest, public ::testing::WithParamInterface<Copy> {
 protected:
  std::optional<std::uint64_t> SizeOf(const std::wstring& path) const {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(ExtendedPath(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  }
  bool LeftoverStartingWith(const std::wstring& stem) const {
    for (const auto& name : Leftovers())
      if (name.compare(0, stem.size(), stem) == 0) return true;
    return false;
  }
};

TEST_P(KillInACopy, LeavesItWholeOrAsItWas) {
  const Copy copy = GetParam();
  ASSERT_NO_FATAL_FAILURE(Prepare(Edition::Fs2004, Action::Register));
  // The backup is the action's first write, made anew (PutBack removes it);
  // NewScenery.CFG holds the old library until the copy reaches it.
  const auto begun = [&] {
    return copy == Copy::Backup ? IsFile(Backup()) || !Leftovers().empty()
                                : SizeOf(NewSceneryCfg()) != std::optional<std::uint64_t>(before.size()) ||
                                      LeftoverStartingWith(L"NewScenery.");
  };
  int seen = 0, cut = 0;
  for (int attempt = 1; attempt <= 5; ++attempt) {
    PutBack();
    Begin(Action::Register);
    ASSERT_TRUE(main);
    if (!KillWhen(begun)) continue;
    ++seen;
    const auto bytes = ReadBytes(copy == Copy::Backup ? Backup() : NewSceneryCfg());
    const State state = StateOf(bytes);
    cut += state == State::Other;
    std::printf("kill %d in the %s copy: %zu bytes there (%s), left over: %s\n", attempt, NameOf(copy),
                bytes ? bytes->size() : 0, NameOf(state), Utf8(Joined(Leftovers())).c_str());
    // The backup is missing or the old library; NewScenery.CFG the old or the new one.
    if (copy == Copy::Backup) {
      EXPECT_TRUE(state == State::Missing || state == State::Old) << "kill " << attempt << " cut the backup short";
    } else {
      EXPECT_TRUE(state == State::Old || state == State::New) << "kill " << attempt << " cut NewScenery.CFG short";
    }

    RunThrough(Action::Register);
    EXPECT_EQ(StateOf(ReadBytes(Config())), State::New) << "the run after kill " << attempt;
    EXPECT_EQ(StateOf(ReadBytes(NewSceneryCfg())), State::New) << "the run after kill " << attempt;
    EXPECT_TRUE(Leftovers().empty()) << "the run after kill " << attempt << " left " << Utf8(Joined(Leftovers()));
  }
  std::printf("%s copy: %d kills after it began, %d cut it short\n", NameOf(copy), seen, cut);
  EXPECT_GT(seen, 0) << "no kill landed after the copy began";
}

INSTANTIATE_TEST_SUITE_P(Copies, KillInACopy, ::testing::Values(Copy::Backup, Copy::NewScenery),
                         [](const auto& info) { return info.param == Copy::Backup ? "Backup" : "NewScenery"; });

}  // namespace
}  // namespace ui
