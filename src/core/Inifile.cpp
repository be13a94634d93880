#include "Inifile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "AsciiCase.h"
#include "MemIniFile.h"
#include "PathText.h"
#include "SceneryTexts.h"

namespace {

using Kind = StoreFailure::Kind;

// Raised inside the store and caught by the function that was called: it
// stops that call before anything is written.
using StoreError = StoreFailure;

constexpr int kHighestAreaNumber = 999;

bool SameFolder(const std::string& a, const std::string& b) { return EqualIgnoringAsciiCase(a, b); }

bool IsAreaSection(std::string_view name) {
  static constexpr char kPrefix[] = "area.";
  if (name.size() != 8) return false;
  for (std::size_t i = 0; i < 5; ++i)
    if (FoldAscii(name[i]) != kPrefix[i]) return false;
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number in the three characters after "Area.", read as "%03d" reads it:
// blanks skipped, an optional sign, then digits up to the end. "x1y" gives none.
std::optional<int> AreaNumber(std::string_view name) {
  std::string_view rest = name.substr(5);
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  int sign = 1;
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
    sign = rest.front() == '-' ? -1 : 1;
    rest.remove_prefix(1);
  }
  if (rest.empty() || !IsDigit(rest.front())) return std::nullopt;
  int value = 0;
  while (!rest.empty() && IsDigit(rest.front())) {
    value = value * 10 + (rest.front() - '0');
    rest.remove_prefix(1);
  }
  return sign * value;
}

// A decimal integer with an optional sign and blanks around it; anything else,
// the empty text included, is no layer.
std::optional<int> ParseLayer(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  long long value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

// What the store reads of the first section of an area's name.
struct AreaValues {
  std::string local;
  std::optional<int> layer;  // none: missing, empty or no integer
};

AreaValues ReadValues(const MemIniFile& store, std::size_t section) {
  return AreaValues{store.ReadStringAt(section, "Local", ""), ParseLayer(store.ReadStringAt(section, "Layer", ""))};
}

// The area sections in file order with the Local and Layer the store reads
// for each, kept beside the store while it changes, so that each entry's
// scan compares texts instead of looking every area up again. As with the
// store itself, a name that the file holds twice reads and writes the first
// section of that name, from every place where it is listed.
class AreaList {
 public:
  struct Area {
    std::string name;
    std::optional<int> number;
    std::size_t values;  // into values_, one per first section
  };

  explicit AreaList(const MemIniFile& store) {
    // The section each entry of values_ was read from. Sections come in file
    // order, so a first section is past all of them and a name met again
    // reaches one of them; kept per area, not per section, as a file may
    // hold millions of other sections.
    std::vector<std::size_t> readFrom;
    store.ForEachSection([&](std::string_view name, std::size_t section) {
      if (!IsAreaSection(name)) return;
      std::size_t values = values_.size();
      if (readFrom.empty() || section > readFrom.back()) {
        readFrom.push_back(section);
        values_.push_back(ReadValues(store, section));
      } else {
        values = static_cast<std::size_t>(std::lower_bound(readFrom.begin(), readFrom.end(), section) - readFrom.begin());
      }
      areas_.push_back(Area{std::string(name), AreaNumber(name), values});
    });
  }

  std::vector<Area>& areas() { return areas_; }
  AreaValues& ValuesOf(const Area& area) { return values_[area.values]; }
  int LayerOf(const Area& area) const {
    const auto& layer = values_[area.values].layer;
    if (!layer) throw StoreError{Kind::BadLayer, area.name};
    return *layer;
  }

  void Append(const MemIniFile& store, const std::string& name) {
    values_.push_back(ReadValues(store, store.SectionId(name)));
    areas_.push_back(Area{name, AreaNumber(name), values_.size() - 1});
  }
  // The area's first section was erased: its name now reaches the next one.
  void Erase(const MemIniFile& store, std::vector<Area>::iterator area) {
    const std::size_t values = area->values;
    const std::string name = std::move(area->name);
    areas_.erase(area);
    values_[values] = ReadValues(store, store.SectionId(name));
  }

 private:
  std::vector<Area> areas_;
  std::vector<AreaValues> values_;
};

}  // namespace

// The file as one operation holds it.
struct LoadedStore {
  explicit LoadedStore(std::string bytes) : store(std::move(bytes)), areas(store) {}
  MemIniFile store;
  AreaList areas;
};

// The store's content goes to the disk as it is written out, a copy of the
// whole never made. Nothing when it is in place, else what stopped it.
std::optional<StoreFailure> WriteStore(IFiles& files, const std::string& path, const MemIniFile& store) {
  switch (files.ReplaceInPieces(path, [&store](const IFiles::PutPiece& put) { return store.WriteTo(put); })) {
    case IFiles::ReplaceResult::Replaced: return std::nullopt;
    case IFiles::ReplaceResult::MayBeDamaged: return StoreFailure{Kind::MayBeDamaged, {}};
    case IFiles::ReplaceResult::Unchanged: break;
  }
  return StoreFailure{Kind::WriteFailed, {}};
}

// What the store's functions may do with a session.
struct SessionAccess {
  // The file was there when the operation began: gone now, it is being moved
  // or replaced by someone else, and an empty store written back in its place
  // would lose every area the user has.
  static std::string ReadFile(TStoreAccess& access, const std::string& path) {
    std::string bytes;
    std::uint64_t size = 0;
    switch (access.files.Read(path, bytes, kLargestSceneryCfg, size)) {
      case IFiles::ReadResult::Ok: return bytes;
      case IFiles::ReadResult::NotFound: throw StoreError{Kind::Missing, {}};
      case IFiles::ReadResult::TooLarge: throw StoreError{Kind::TooLarge, {}, size};
      case IFiles::ReadResult::Failed: break;
    }
    throw StoreError{Kind::ReadFailed, {}};
  }

  // The file as the call works on it: the session's copy (read again when it
  // may have changed meanwhile, and parsed again only if it did), or a copy
  // of its own when there is no session.
  static LoadedStore& Load(TStoreAccess& access, const std::string& path, std::unique_ptr<LoadedStore>& own) {
    StoreSession* session = access.session;
    if (!session) {
      own = std::make_unique<LoadedStore>(ReadFile(access, path));
      return *own;
    }
    // Nearly always unchanged: compared as it is read, with no second copy;
    // a file that changed, or could not be compared, is read and parsed anew.
    if (session->loaded_ && session->stale_ && !session->changed_ &&
        !access.files.Holds(path, session->loaded_->store.Source()))
      session->loaded_ = std::make_unique<LoadedStore>(ReadFile(access, path));
    session->stale_ = false;
    if (!session->loaded_) session->loaded_ = std::make_unique<LoadedStore>(ReadFile(access, path));
    return *session->loaded_;
  }

  // The call changed the copy: written now without a session, at the commit with one.
  static void Changed(TStoreAccess& access, const std::string& path, const LoadedStore& loaded) {
    if (access.session) {
      access.session->changed_ = true;
      return;
    }
    if (const auto failure = WriteStore(access.files, path, loaded.store)) throw StoreError{*failure};
  }

  // A copy of the file, from the session's copy of it as it is on disk now
  // (read again first if a box was open since): no second read of the file.
  static bool CopyTo(TStoreAccess& access, const std::string& path, const std::string& target) {
    StoreSession* session = access.session;
    if (!session || session->changed_) return access.files.Copy(path, target);
    std::unique_ptr<LoadedStore> own;
    const LoadedStore& loaded = Load(access, path, own);
    return access.files.CopyHeld(path, loaded.store.Source(), target);
  }

  static bool Commit(TStoreAccess& access, const std::string& path) {
    StoreSession* session = access.session;
    if (!session || !session->changed_) return true;
    if (const auto failure = WriteStore(access.files, path, session->loaded_->store)) {
      access.failure = *failure;
      return false;
    }
    session->changed_ = false;
    return true;
  }
};

StoreSession::StoreSession() = default;
StoreSession::~StoreSession() = default;

namespace {

bool Absorb(TStoreAccess& access, const StoreError& error) {
  access.failure = error;
  return false;
}

std::string AreaName(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "Area.%03d", number);
  return name;
}

void AppendArea(MemIniFile& store, const A_DATA& entry, const std::string& section, int layer) {
  store.WriteString(section, "Title", entry.Title);
  store.WriteString(section, "Local", entry.Local);
  store.WriteString(section, "Active", entry.Active);
  store.WriteString(section, "Layer", std::to_string(layer));
  store.WriteString(section, "Required", "FALSE");
  store.WriteString(section, "Remote", "");
}

// Appends the entry's area, or switches on the first area with its folder.
void AddArea(LoadedStore& loaded, const A_DATA& entry) {
  int highestNumber = 0;
  int highestLayer = 0;
  const std::string* highestLayerSection = nullptr;
  for (const auto& area : loaded.areas.areas()) {
    if (area.number && *area.number > highestNumber) highestNumber = *area.number;
    if (const int layer = loaded.areas.LayerOf(area); layer > highestLayer) {
      highestLayer = layer;
      highestLayerSection = &area.name;
    }
    if (SameFolder(loaded.areas.ValuesOf(area).local, entry.Local)) {
      loaded.store.WriteString(area.name, "Active", "TRUE");
      return;
    }
  }
  // Area numbers have three digits; at the last one nothing more is added.
  if (highestNumber >= kHighestAreaNumber) return;
  // A layer above the largest integer would be read back as no number at all.
  if (highestLayer == std::numeric_limits<int>::max()) throw StoreError{Kind::LayerTooHigh, *highestLayerSection};
  const std::string section = AreaName(highestNumber + 1);
  AppendArea(loaded.store, entry, section, highestLayer + 1);
  loaded.areas.Append(loaded.store, section);
}

// Removes the first area with the entry's folder; true when one was found.
bool RemoveArea(LoadedStore& loaded, const A_DATA& entry) {
  auto& areas = loaded.areas.areas();
  for (auto it = areas.begin(); it != areas.end(); ++it) {
    if (!SameFolder(loaded.areas.ValuesOf(*it).local, entry.Local)) continue;
    const int removedLayer = loaded.areas.LayerOf(*it);
    loaded.store.EraseSection(it->name);
    loaded.areas.Erase(loaded.store, it);
    // Close the gap: the layers above the removed one move down by one.
    for (const auto& area : areas) {
      if (const int layer = loaded.areas.LayerOf(area); layer > removedLayer) {
        loaded.store.WriteString(area.name, "Layer", std::to_string(layer - 1));
        loaded.areas.ValuesOf(area).layer = layer - 1;
      }
    }
    return true;
  }
  return false;
}

}  // namespace

std::string BackupPathOf(const std::string& path) {
  return SwapExtension(path, ".MV_BAK");
}

std::string FirstBackupPathOf(const std::string& path) {
  return SwapExtension(path, ".MV_ORG");
}

bool CheckRegistered(S_DATA* data, TStoreAccess& access) {
  access.failure = {};
  try {
    std::unique_ptr<LoadedStore> own;
    LoadedStore& loaded = SessionAccess::Load(access, data->ConfigFile, own);
    for (int i = 0; i < data->Count; ++i) {
      A_DATA& entry = data->Entries[i];
      entry.Registered = 0;
      for (const auto& area : loaded.areas.areas())
        if (SameFolder(loaded.areas.ValuesOf(area).local, entry.Local)) entry.Registered = 1;
    }
    return true;
  } catch (const StoreError& error) {
    return Absorb(access, error);
  }
}

bool DeleteAreas(S_DATA* data, bool backup, TStoreAccess& access) {
  access.failure = {};
  if (backup && !BackupConfig(data->ConfigFile, access)) return false;
  try {
    // One copy for all entries: each removal sees what the earlier ones did,
    // and the file is written once, when every removal has succeeded.
    std::unique_ptr<LoadedStore> own;
    LoadedStore* loaded = nullptr;
    bool removed = false;
    for (int i = 0; i < data->Count; ++i) {
      if (!data->Entries[i].Delete) continue;
      if (!loaded) loaded = &SessionAccess::Load(access, data->ConfigFile, own);
      removed = RemoveArea(*loaded, data->Entries[i]) || removed;
    }
    if (removed) SessionAccess::Changed(access, data->ConfigFile, *loaded);
    return true;
  } catch (const StoreError& error) {
    return Absorb(access, error);
  }
}

bool AddAreas(S_DATA* data, TStoreAccess& access) {
  access.failure = {};
  try {
    std::unique_ptr<LoadedStore> own;
    LoadedStore* loaded = nullptr;
    for (int i = 0; i < data->Count; ++i) {
      if (!data->Entries[i].Add) continue;
      if (!loaded) loaded = &SessionAccess::Load(access, data->ConfigFile, own);
      AddArea(*loaded, data->Entries[i]);
    }
    // Also after a re-activation or at the area limit: the file is written
    // whenever an entry was marked.
    if (loaded) SessionAccess::Changed(access, data->ConfigFile, *loaded);
    return true;
  } catch (const StoreError& error) {
    return Absorb(access, error);
  }
}

bool BackupConfig(const std::string& path, TStoreAccess& access) {
  access.failure = {};
  if (!access.files.Exists(path)) {
    access.failure.kind = Kind::Missing;
    return false;
  }
  const bool readOnly = access.files.IsReadOnly(path);
  if (readOnly) {
    const bool yes = access.messages.Ask(texts::kReadOnlyUpdate, path);
    if (access.session) access.session->MayHaveChanged();
    if (!yes) return false;
  }
  if (access.beforeFirstChange && !access.beforeFirstChange()) return false;
  try {
    // The first backup is the way back to the library from before the tool:
    // written while absent, before the attribute is cleared, so that it keeps
    // the file exactly as it was. A look that cannot tell must not let it be
    // overwritten.
    const std::string first = FirstBackupPathOf(path);
    const IFiles::Presence kept = access.files.Look(first);
    if (kept == IFiles::Presence::Unknown ||
        (kept == IFiles::Presence::None && !SessionAccess::CopyTo(access, path, first))) {
      access.failure.kind = Kind::BackupFailed;
      return false;
    }
    if (readOnly) access.files.SetArchiveOnly(path);  // a failure shows in the write that follows
    if (SessionAccess::CopyTo(access, path, BackupPathOf(path))) return true;
  } catch (const StoreError& error) {
    return Absorb(access, error);
  }
  access.failure.kind = Kind::BackupFailed;
  return false;
}

bool CommitStore(const std::string& path, TStoreAccess& access) {
  access.failure = {};
  return SessionAccess::Commit(access, path);
}
