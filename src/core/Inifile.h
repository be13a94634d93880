#pragma once
// The scenery.cfg area store: finds the add-on's areas, backs the file up,
// removes areas (closing their layer gap) and appends new ones.
//
// An area is a section named "Area." and three more characters (8 in all,
// "Area." compared without regard to case); every other section is left
// alone. Areas match an entry when their Local equals the entry's Local,
// ASCII letters compared without regard to case.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "FileSeam.h"
#include "MessageSeam.h"
#include "SceneryRecords.h"

// What stopped the store's last call, when something did.
struct StoreFailure {
  enum class Kind {
    None,
    Missing,       // scenery.cfg was gone when the backup was to be made
    ReadFailed,    // the file exists but could not be read
    WriteFailed,   // the new content could not be put in place; the file is as it was
    MayBeDamaged,  // written into the file itself, which failed, and its old bytes could not go back
    BadLayer,      // an area's Layer is not an integer; section names it
    LayerTooHigh,  // no layer above the highest one fits an integer; section names it
    BackupFailed,  // scenery.MV_ORG or scenery.MV_BAK could not be written
    TooLarge,      // the file is larger than the store works with; size says how large
  };
  Kind kind = Kind::None;
  std::string section;
  std::uint64_t size = 0;
};

// The largest scenery.cfg the store reads. A 32-bit program holds the file,
// its index and the backup's chunk at once, with room to spare at this size;
// real libraries are a few megabytes.
constexpr std::uint64_t kLargestSceneryCfg = std::uint64_t{64} << 20;

struct LoadedStore;

// One operation's hold on scenery.cfg. Through it the store's calls share one
// read and one parse of the file, each call changes that same copy, and
// CommitStore writes the result once, at the end: a failure or a kill at any
// point leaves the file either as it was or as the whole operation meant it.
class StoreSession {
 public:
  StoreSession();
  ~StoreSession();
  StoreSession(const StoreSession&) = delete;
  StoreSession& operator=(const StoreSession&) = delete;

  // A message box was open since the file was read, long enough for the user
  // to change it: the next call reads it again and parses it anew if it did.
  void MayHaveChanged() { stale_ = true; }

 private:
  friend struct SessionAccess;
  std::unique_ptr<LoadedStore> loaded_;
  bool stale_ = false;
  bool changed_ = false;  // the copy differs from the file
};

// The machine as the store sees it, and what stopped its last call. Without a
// session each call reads the file itself and writes back what it changed.
struct TStoreAccess {
  IFiles& files;
  IMessages& messages;
  StoreFailure failure{};
  StoreSession* session = nullptr;
  // The last word before the backup, once every question is answered: false
  // ends the call quietly with nothing changed. The operation looks there
  // once more for a running simulator.
  std::function<bool()> beforeFirstChange = nullptr;
};

// The backup's name: the path less its last four characters, then ".MV_BAK".
std::string BackupPathOf(const std::string& path);
// The first backup's name, ".MV_ORG" in the same way: the file as it was when
// the tool first came to change it, written once and never again.
std::string FirstBackupPathOf(const std::string& path);

// Sets each entry's Registered. False (the rest unmarked) when the file could
// not be read.
bool CheckRegistered(S_DATA* data, TStoreAccess& access);

// Backs the file up first when asked, then removes the first area of every
// entry marked Delete and moves the layers above it down by one; the file is
// written once, after the last removal (with a session: by CommitStore). False when the backup was refused or
// failed, or an error stopped the removals before anything was written;
// access.failure says what happened.
bool DeleteAreas(S_DATA* data, bool backup, TStoreAccess& access);

// Appends an area for every entry marked Add, or switches on an area that
// already has its folder. False when an error stopped it (access.failure).
bool AddAreas(S_DATA* data, TStoreAccess& access);

// Copies the file to its backup, asking first when it is read-only; before
// that, while there is none, to its first backup, attributes and all. False
// when the file is missing, the prompt was refused, beforeFirstChange said
// no, or a copy failed (then nothing was changed but a first backup made).
bool BackupConfig(const std::string& path, TStoreAccess& access);

// Writes what the session's calls changed, once; true also when nothing
// changed. False (access.failure: WriteFailed, or MayBeDamaged) when it could
// not be put in place.
bool CommitStore(const std::string& path, TStoreAccess& access);
