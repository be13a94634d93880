#include "Scenery.h"

#include <cstdint>
#include <vector>

#include "AsciiCase.h"
#include "Inifile.h"
#include "Leftovers.h"
#include "PathText.h"
#include "SceneryTexts.h"

namespace {

constexpr char kConfigName[] = "scenery.cfg";
constexpr char kActive[] = "TRUE";

std::string SceneryFolderOf(const std::string& rowFolder) { return JoinPath(rowFolder, "Scenery"); }
std::string BglPatternOf(const std::string& sceneryFolder) { return JoinPath(sceneryFolder, "*.bgl"); }

// Every path one operation composes, worked out before anything is touched.
struct OperationPaths {
  std::string simulatorFolder;
  std::string configFile;
  std::string addonBase;
  bool sameFolder = false;
  std::vector<std::string> rowFolders;  // absolute: add-on base and the row's Local
  std::string tooLong;                  // the first path that does not fit, if any

  OperationPaths(const TSceneryEdition& edition, const TSceneryFolders& folders)
      : simulatorFolder(CopyPathTrim(folders.simulatorField)),
        configFile(JoinPath(simulatorFolder, kConfigName)),
        addonBase(folders.addonPath) {
    TrimPathSeparators(addonBase);
    sameFolder = EqualIgnoringAsciiCase(CopyPathTrim(folders.addonPath), simulatorFolder);
    Require(configFile);
    Require(BackupPathOf(configFile));
    for (int row = 0; row < edition.rows; ++row) {
      rowFolders.push_back(JoinPath(addonBase, edition.catalog[row].Local));
      // The longest path composed from a row's folder is its search pattern.
      Require(BglPatternOf(SceneryFolderOf(rowFolders.back())));
    }
  }

  void Require(const std::string& path) {
    if (tooLong.empty() && !FitsInPath(path)) tooLong = path;
  }
};

// The folder of a row as the simulator is to find it: as the catalogue gives
// it when the add-on lies in the simulator folder, absolute on another drive,
// else relative to the simulator folder.
std::string LocalOf(const SceneryRow& row, const std::string& rowFolder, const OperationPaths& paths,
                    std::string_view addonPath, TSceneryMachine& machine) {
  if (paths.sameFolder) return row.Local;
  if (!EqualIgnoringAsciiCase(addonPath.substr(0, 2), std::string_view(paths.simulatorFolder).substr(0, 2)))
    return rowFolder;
  std::string relative;
  // Two shares of one server, say, have no relative path: the absolute one still works.
  if (!machine.relativePath || !machine.relativePath(paths.simulatorFolder, rowFolder, relative) ||
      relative.empty())
    return rowFolder;
  return relative;
}

// Refuses what cannot be done before anything is read or written.
bool CanStart(const OperationPaths& paths, TSceneryMachine& machine) {
  if (!paths.tooLong.empty()) {
    machine.messages.Show(BoxKind::Error, texts::kPathTooLong, paths.tooLong);
    return false;
  }
  if (!machine.files.Exists(paths.configFile)) {
    machine.messages.Show(BoxKind::Error, texts::kSceneryCfgMissing, texts::kSceneryCfgMissingCaption, {});
    return false;
  }
  // A run killed while writing may have left its temporary files; they are
  // ours and may be half-written, so they go before anything else is done.
  RemoveLeftoversOf(machine.files,
                    {paths.configFile, BackupPathOf(paths.configFile), FirstBackupPathOf(paths.configFile)});
  return true;
}

// "C:\FS9\scenery.cfg (1,610,612,736)": the file and its size in bytes, in
// digits that read the same in either language.
std::string FileAndSize(const std::string& path, std::uint64_t size) {
  std::string digits = std::to_string(size);
  for (auto at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return path + " (" + digits + ")";
}

// Tells the user why the store stopped. A refused read-only prompt needs no word.
void ReportStop(const StoreFailure& failure, const std::string& configFile, IMessages& messages) {
  using Kind = StoreFailure::Kind;
  switch (failure.kind) {
    case Kind::None: return;
    case Kind::Missing:
      messages.Show(BoxKind::Error, texts::kSceneryCfgMissing, texts::kSceneryCfgMissingCaption, {});
      return;
    case Kind::ReadFailed: messages.Show(BoxKind::Error, texts::kSceneryCfgUnreadable); return;
    case Kind::WriteFailed: messages.Show(BoxKind::Error, texts::kSceneryCfgNotWritten); return;
    case Kind::MayBeDamaged: messages.Show(BoxKind::Error, texts::kSceneryCfgMayBeDamaged); return;
    case Kind::BadLayer: messages.Show(BoxKind::Error, texts::kLayerNotNumber, failure.section); return;
    case Kind::LayerTooHigh: messages.Show(BoxKind::Error, texts::kLayerTooHigh, failure.section); return;
    case Kind::BackupFailed: messages.Show(BoxKind::Error, texts::kBackupNotMade); return;
    case Kind::TooLarge:
      messages.Show(BoxKind::Error, texts::kSceneryCfgTooLarge, FileAndSize(configFile, failure.size));
      return;
  }
}

// The store's hold on scenery.cfg for one operation, which looks once more
// for a running simulator just before the first file is changed: the keep
// questions and the read-only prompt may have stayed open for a while.
TStoreAccess StoreAccessFor(const OperationPaths& paths, TSceneryMachine& machine, StoreSession& session) {
  TStoreAccess store{machine.files, machine.messages, {}, &session};
  store.beforeFirstChange = [&paths, &machine, &session] {
    bool warned = false;
    const bool closed = SimulatorClosed(machine.messages, machine.simulator, paths.simulatorFolder, &warned);
    if (warned) session.MayHaveChanged();
    return closed;
  };
  return store;
}

// Puts the store's changes in place, all in one step.
bool CommitChanges(const OperationPaths& paths, TStoreAccess& store, IMessages& messages) {
  if (CommitStore(paths.configFile, store)) return true;
  ReportStop(store.failure, paths.configFile, messages);
  return false;
}

void PrepareBatch(const TSceneryEdition& edition, const OperationPaths& paths) {
  edition.batch->ConfigFile = paths.configFile;
  edition.batch->Count = edition.rows;
  edition.batch->Entries = edition.entries;
}

// True when a question was shown.
bool AskKeepQuestions(const TSceneryEdition& edition, const OperationPaths& paths, TSceneryMachine& machine) {
  // A folder that cannot be looked into may still hold the files: the
  // question is asked, so the user can keep what another product may need.
  auto present = [&](int row) {
    return ExistsBgl(machine.files, SceneryFolderOf(paths.rowFolders[row])) != IFiles::MatchResult::NoneFound;
  };
  bool asked = false;
  for (int i = 0; i < edition.keepQuestionCount; ++i) {
    const KeepQuestion& question = edition.keepQuestions[i];
    A_DATA& entry = edition.entries[question.row];
    // In this order, so the registry is read only for a marked, present row.
    if (!entry.Delete || !present(question.row)) continue;
    if (question.onlyWithPreviousProduct && !machine.previousProductInstalled()) continue;
    asked = true;
    if (!machine.messages.Ask(*question.text)) continue;
    entry.Delete = 0;
    if (question.companionRow >= 0 && present(question.companionRow))
      edition.entries[question.companionRow].Delete = 0;
  }
  return asked;
}

}  // namespace

IFiles::MatchResult ExistsBgl(IFiles& files, const std::string& folder) {
  return files.AnyMatch(BglPatternOf(folder));
}

bool RegisterScenery(const TSceneryEdition& edition, TSceneryMachine& machine, const TSceneryFolders& folders) {
  const OperationPaths paths(edition, folders);
  if (!CanStart(paths, machine)) return false;

  bool anyPresent = false;
  for (int row = 0; row < edition.rows; ++row) {
    A_DATA& entry = edition.entries[row];
    const std::string sceneryFolder = SceneryFolderOf(paths.rowFolders[row]);
    const auto found = ExistsBgl(machine.files, sceneryFolder);
    // Taken for "no files", it would remove the area of an airport still on disk.
    if (found == IFiles::MatchResult::Failed) {
      machine.messages.Show(BoxKind::Error, texts::kSceneryFolderUnreadable, sceneryFolder);
      return false;
    }
    entry.Add = found == IFiles::MatchResult::Found ? 1 : 0;
    anyPresent = anyPresent || entry.Add;
    entry.Title = edition.catalog[row].Title;
    entry.Active = kActive;
    entry.Local = LocalOf(edition.catalog[row], paths.rowFolders[row], paths, folders.addonPath, machine);
  }
  if (!anyPresent) {
    machine.messages.Show(BoxKind::Warning, texts::kNoSceneryToRegister);
    return true;
  }

  PrepareBatch(edition, paths);
  StoreSession session;
  TStoreAccess store = StoreAccessFor(paths, machine, session);
  if (!CheckRegistered(edition.batch, store)) {
    ReportStop(store.failure, paths.configFile, machine.messages);
    return false;
  }
  for (int row = 0; row < edition.rows; ++row) {
    A_DATA& entry = edition.entries[row];
    const bool present = entry.Add;
    entry.Add = present && !entry.Registered;
    entry.Delete = !present && entry.Registered;
  }
  // Removals come first, behind a fresh backup; then the additions.
  if (!DeleteAreas(edition.batch, true, store) || !AddAreas(edition.batch, store)) {
    ReportStop(store.failure, paths.configFile, machine.messages);
    return false;
  }
  return CommitChanges(paths, store, machine.messages);
}

bool DeleteScenery(const TSceneryEdition& edition, TSceneryMachine& machine, const TSceneryFolders& folders) {
  const OperationPaths paths(edition, folders);
  if (!CanStart(paths, machine)) return false;

  for (int row = 0; row < edition.rows; ++row)
    edition.entries[row].Local =
        LocalOf(edition.catalog[row], paths.rowFolders[row], paths, folders.addonPath, machine);

  PrepareBatch(edition, paths);
  StoreSession session;
  TStoreAccess store = StoreAccessFor(paths, machine, session);
  if (!CheckRegistered(edition.batch, store)) {
    ReportStop(store.failure, paths.configFile, machine.messages);
    return false;
  }
  for (int row = 0; row < edition.rows; ++row) edition.entries[row].Delete = edition.entries[row].Registered;
  if (AskKeepQuestions(edition, paths, machine)) session.MayHaveChanged();
  if (!DeleteAreas(edition.batch, true, store)) {
    ReportStop(store.failure, paths.configFile, machine.messages);
    return false;
  }
  return CommitChanges(paths, store, machine.messages);
}

void CopyNewSceneryCfg(IFiles& files, std::string_view simulatorField) {
  const std::string folder = CopyPathTrim(simulatorField);
  const std::string source = JoinPath(folder, kConfigName);
  const std::string target = JoinPath(folder, "NewScenery.CFG");
  if (!FitsInPath(target) || !files.Exists(source)) return;
  RemoveLeftoversOf(files, {target});
  files.Copy(source, target);
}

std::string ConfigFileOf(std::string_view simulatorField) { return JoinPath(CopyPathTrim(simulatorField), kConfigName); }
