#pragma once
// Whether the tool and the simulator see the same file in the simulator
// folder. On Vista and later a legacy program that is not elevated (the
// simulators, and this tool on purpose) has its writes below Program Files,
// Windows or ProgramData redirected into the user's VirtualStore, and reads
// its copy there from then on; an elevated program reads and writes the real
// file. When only one of the two runs elevated, the tool would change a file
// the simulator never reads, so the action asks before it changes anything.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "FileSeam.h"
#include "MessageSeam.h"

// This process's token. Windows XP knows neither: both stay false.
struct TokenState {
  // Running as administrator while the user's programs normally start
  // without (a split token, raised: "Run as administrator").
  bool elevated = false;
  // UAC file virtualization is on for this process.
  bool virtualized = false;
};

// Where Windows virtualizes, as ANSI path texts without a trailing backslash.
struct VirtualizedFolders {
  std::vector<std::string> roots;  // Program Files (both), Windows, ProgramData
  std::string virtualStore;        // the user's %LOCALAPPDATA%\VirtualStore; empty: unknown
};

// The machine as the check sees it. Each is asked only when the answer
// matters, in this order: token, folders, the simulator's compatibility flags.
struct TViewProbes {
  std::function<TokenState()> token;
  std::function<VirtualizedFolders()> folders;
  // The compatibility layers set for a program (its full path): the data of
  // its value under AppCompatFlags\Layers, per user and for the machine, such
  // as "~ RUNASADMIN"; none when unset.
  std::function<std::vector<std::string>(const std::string& program)> compatibilityLayers;
};

// A machine made without probes (a test of other things) has one view.
bool HasProbes(const TViewProbes& probes);

// Whether one of the layer texts holds the word RUNASADMIN.
bool RunsAsAdministrator(const std::vector<std::string>& layers);

// The file's copy in the VirtualStore ("C:\Program Files\X" ->
// "<virtualStore>\Program Files\X"), when the file lies below one of the
// roots; empty otherwise, or when the store is unknown.
std::string VirtualStorePathOf(std::string_view file, const VirtualizedFolders& folders);

struct SeparateViews {
  enum class Cause {
    None,             // both see the same file
    ToolElevated,     // the simulator, started normally, reads the VirtualStore copy
    SimulatorAsAdmin  // the simulator runs as administrator, the tool's writes land in the copy
  };
  Cause cause = Cause::None;
  std::string toolChanges;     // the file the action would change
  std::string simulatorReads;  // the file the simulator reads instead
};

// `file` is the file the action will change; `simulatorProgram` the
// simulator's program in the simulator folder.
SeparateViews FindSeparateViews(const TViewProbes& probes, IFiles& files, std::string_view file,
                                std::string_view simulatorProgram);

// Called after the first Yes and the simulator guard, before anything is read
// or written: when the two see different files, a warning names both and asks
// whether to go on. True to go on (the same file, or Yes). `file` is the full
// path of the file the action will change; the simulator's program is
// `programName` in the folder of the folder field's text.
bool SameFileOrGoAhead(const TViewProbes& probes, IFiles& files, IMessages& messages, std::string_view file,
                       std::string_view simulatorField, const char* programName);

// The simulators' programs, in the simulator folder.
inline constexpr char kFs2002Program[] = "fs2002.exe";
inline constexpr char kFs2004Program[] = "fs9.exe";

namespace texts {
// "%s" the file the tool would change, then the file the simulator reads.
extern const Bilingual kSeparateViewToolElevated;
extern const Bilingual kSeparateViewSimulatorAsAdmin;
}  // namespace texts
