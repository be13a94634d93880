/*
 * Decides whether the tool and the simulator would read different copies of the file an action
 * changes, and asks the user before going on when they would. SameFileOrGoAhead joins the
 * simulator's program to the folder text and hands it to FindSeparateViews. That function queries
 * the probes lazily in the order token, folders, compatibility layers, and uses VirtualStorePathOf
 * to map a drive path under a virtualized root to its copy. The result is a Cause together with
 * the two paths that the warning shows.
 */
#include "SharedView.h"

#include "AsciiCase.h"
#include "PathText.h"

namespace {

// Below the root, not the root itself: "C:\Program Files\X" is below
// "C:\Program Files", "C:\Program Files (x86)\X" is not.
bool IsBelow(std::string_view path, std::string_view root) {
  // The size test demands at least one character after the separator. For the root "C:\Windows",
  // "C:\Windows\" is rejected by size, and "C:\WindowsX\a" fails the backslash check.
  return !root.empty() && path.size() > root.size() + 1 && path[root.size()] == '\\' &&
         EqualIgnoringAsciiCase(path.substr(0, root.size()), root);
}

}  // namespace

// All three probes must be set; a machine missing any of them is treated as having one view.
bool HasProbes(const TViewProbes& probes) { return probes.token && probes.folders && probes.compatibilityLayers; }

bool RunsAsAdministrator(const std::vector<std::string>& layers) {
  for (const std::string& text : layers) {
    // Words are separated by blanks; "~" and the other layers ride along.
    std::size_t at = 0;
    // Repeated blanks yield empty words that never match. For example, "~ RUNASADMIN" yields "~"
    // and then "RUNASADMIN", which matches in any case. When no blank follows, at moves past the
    // end and the loop ends.
    while (at < text.size()) {
      const std::size_t end = text.find(' ', at);
      const std::size_t stop = end == std::string::npos ? text.size() : end;
      if (EqualIgnoringAsciiCase(std::string_view(text).substr(at, stop - at), "RUNASADMIN")) return true;
      at = stop + 1;
    }
  }
  return false;
}

std::string VirtualStorePathOf(std::string_view file, const VirtualizedFolders& folders) {
  // Windows keeps the copy under the path without its drive: only a path
  // with a drive letter has one.
  if (folders.virtualStore.empty() || file.size() < 3 || file[1] != ':' || file[2] != '\\') return {};
  for (const std::string& root : folders.roots) {
    // Appending from index 2 keeps the leading backslash, so "C:\Program Files\X" becomes
    // virtualStore + "\Program Files\X".
    if (IsBelow(file, root)) return folders.virtualStore + std::string(file.substr(2));
  }
  return {};
}

SeparateViews FindSeparateViews(const TViewProbes& probes, IFiles& files, std::string_view file,
                                std::string_view simulatorProgram) {
  SeparateViews views;
  // A path too long for the file functions is refused by the action itself.
  if (!HasProbes(probes) || !FitsInPath(file)) return views;
  const TokenState token = probes.token();
  // A process that is neither elevated nor virtualized shares the simulator's view. Windows XP
  // reports both flags false and ends here.
  if (!token.elevated && !token.virtualized) return views;
  const std::string copy = VirtualStorePathOf(file, probes.folders());
  if (copy.empty()) return views;
  // The compatibility-layer probe sits in a lambda so that it runs only on a branch that needs it,
  // keeping the probe order.
  const auto simulatorAsAdmin = [&] {
    return RunsAsAdministrator(probes.compatibilityLayers(std::string(simulatorProgram)));
  };
  if (token.elevated) {
    // A simulator that runs elevated too reads the real file, as the tool does.
    if (files.Exists(copy) && !simulatorAsAdmin()) {
      views.cause = SeparateViews::Cause::ToolElevated;
      views.toolChanges = std::string(file);
      views.simulatorReads = copy;
    }
  } else if (simulatorAsAdmin()) {
    views.cause = SeparateViews::Cause::SimulatorAsAdmin;
    views.toolChanges = copy;
    views.simulatorReads = std::string(file);
  }
  return views;
}

bool SameFileOrGoAhead(const TViewProbes& probes, IFiles& files, IMessages& messages, std::string_view file,
                       std::string_view simulatorField, const char* programName) {
  const SeparateViews views =
      FindSeparateViews(probes, files, file, JoinPath(CopyPathTrim(simulatorField), programName));
  if (views.cause == SeparateViews::Cause::None) return true;
  // Any cause other than None is one of these two. The first slot gets toolChanges and the second
  // simulatorReads, the order both warning texts expect.
  const Bilingual& text = views.cause == SeparateViews::Cause::ToolElevated ? texts::kSeparateViewToolElevated
                                                                            : texts::kSeparateViewSimulatorAsAdmin;
  // Only Yes goes on; No or closing the box returns false.
  return messages.Show(BoxKind::WarningYesNo, text, StandardCaption(BoxKind::WarningYesNo), views.toolChanges,
                       views.simulatorReads) == kAnswerYes;
}

namespace texts {

const Bilingual kSeparateViewToolElevated{
    u8"このツールは「管理者として実行」で起動されています。\n"
    u8"通常どおり起動した Flight Simulator は、このツールが変更するファイルではなく、"
    u8"Windows がユーザーごとに保存している別のファイルを読み込みます。"
    u8"このまま続けても、変更は Flight Simulator に反映されません。\n\n"
    u8"このツールが変更するファイル:\n%s\n\n"
    u8"Flight Simulator が読み込むファイル:\n%s\n\n"
    u8"［いいえ］を押してこのツールを終了し、Flight Simulator と同じ方法で"
    u8"（「管理者として実行」を使わずに）起動し直してください。\n"
    u8"このまま続けますか？",
    "This tool was started with \"Run as administrator\".\n"
    "Flight Simulator, started normally, does not read the file this tool would change, but another file "
    "that Windows keeps for each user. If you go on, Flight Simulator will not see the change.\n\n"
    "File this tool would change:\n%s\n\n"
    "File Flight Simulator reads:\n%s\n\n"
    "Press \"No\", exit this tool and start it again the same way as Flight Simulator "
    "(without \"Run as administrator\").\n"
    "Do you want to go on anyway?"};

const Bilingual kSeparateViewSimulatorAsAdmin{
    u8"Flight Simulator のプログラムに「管理者としてこのプログラムを実行する」が設定されています。\n"
    u8"このツールが変更するのは Windows がユーザーごとに保存している別のファイルで、"
    u8"Flight Simulator はそれを読み込みません。"
    u8"このまま続けても、変更は Flight Simulator に反映されません。\n\n"
    u8"このツールが変更するファイル:\n%s\n\n"
    u8"Flight Simulator が読み込むファイル:\n%s\n\n"
    u8"［いいえ］を押してこのツールを終了し、Flight Simulator と同じ方法で（「管理者として実行」で）"
    u8"起動し直すか、Flight Simulator のプログラムのプロパティの［互換性］タブで"
    u8"「管理者としてこのプログラムを実行する」をオフにしてください。\n"
    u8"このまま続けますか？",
    "Flight Simulator's program is set to \"Run this program as an administrator\".\n"
    "This tool would change another file that Windows keeps for each user, and Flight Simulator does not "
    "read it. If you go on, Flight Simulator will not see the change.\n\n"
    "File this tool would change:\n%s\n\n"
    "File Flight Simulator reads:\n%s\n\n"
    "Press \"No\", exit this tool and start it again the same way as Flight Simulator "
    "(with \"Run as administrator\"), or turn off \"Run this program as an administrator\" on the "
    "Compatibility tab of the properties of Flight Simulator's program.\n"
    "Do you want to go on anyway?"};

}  // namespace texts
