#include "PreviousInifile.h"

#include <cstdio>
#include <limits>
#include <optional>
#include <vector>

#include "AsciiCase.h"
#include "PreviousMemIniFile.h"
#include "PathText.h"
#include "SceneryTexts.h"

namespace previous {
namespace {

using Kind = StoreFailure::Kind;

// Raised inside the store and caught by the function that was called: it
// stops that call before anything is written.
struct StoreError {
  Kind kind;
  std::string section;
};

constexpr int kHighestAreaNumber = 999;

bool SameFolder(const std::string& a, const std::string& b) { return EqualIgnoringAsciiCase(a, b); }

bool IsAreaSection(const std::string& name) {
  static constexpr char kPrefix[] = "area.";
  if (name.size() != 8) return false;
  for (std::size_t i = 0; i < 5; ++i)
    if (FoldAscii(name[i]) != kPrefix[i]) return false;
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number in the three characters after "Area.", read as "%03d" reads it:
// blanks skipped, an optional sign, then digits up to the end. "x1y" gives none.
std::optional<int> AreaNumber(const std::string& name) {
  std::string_view rest = std::string_view(name).substr(5);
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

int LayerOf(const MemIniFile& store, const std::string& section) {
  const auto layer = ParseLayer(store.ReadString(section, "Layer", ""));
  if (!layer) throw StoreError{Kind::BadLayer, section};
  return *layer;
}

// The file was there when the operation began: gone now, it is being moved
// or replaced by someone else, and an empty store written back in its place
// would lose every area the user has.
MemIniFile Load(TStoreAccess& access, const std::string& path) {
  std::string bytes;
  std::uint64_t size = 0;
  switch (access.files.Read(path, bytes, kLargestSceneryCfg, size)) {
    case IFiles::ReadResult::Ok: return MemIniFile(bytes);
    case IFiles::ReadResult::NotFound: throw StoreError{Kind::Missing, {}};
    case IFiles::ReadResult::TooLarge:  // the earlier store had no limit; the corpus stays far below it
    case IFiles::ReadResult::Failed: break;
  }
  throw StoreError{Kind::ReadFailed, {}};
}

void WriteBack(TStoreAccess& access, const std::string& path, const MemIniFile& store) {
  if (!access.files.Replace(path, store.Text())) throw StoreError{Kind::WriteFailed, {}};
}

bool Absorb(TStoreAccess& access, const StoreError& error) {
  access.failure = StoreFailure{error.kind, error.section};
  return false;
}

std::string AreaName(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "Area.%03d", number);
  return name;
}

void AppendArea(MemIniFile& store, const A_DATA& entry, int number, int layer) {
  const std::string section = AreaName(number);
  store.WriteString(section, "Title", entry.Title);
  store.WriteString(section, "Local", entry.Local);
  store.WriteString(section, "Active", entry.Active);
  store.WriteString(section, "Layer", std::to_string(layer));
  store.WriteString(section, "Required", "FALSE");
  store.WriteString(section, "Remote", "");
}

// Appends the entry's area, or switches on the first area with its folder.
void AddArea(MemIniFile& store, const A_DATA& entry) {
  std::vector<std::string> sections;
  store.ReadSections(sections);
  int highestNumber = 0;
  int highestLayer = 0;
  const std::string* highestLayerSection = nullptr;
  for (const auto& name : sections) {
    if (!IsAreaSection(name)) continue;
    if (const auto number = AreaNumber(name); number && *number > highestNumber) highestNumber = *number;
    if (const int layer = LayerOf(store, name); layer > highestLayer) {
      highestLayer = layer;
      highestLayerSection = &name;
    }
    if (SameFolder(store.ReadString(name, "Local", ""), entry.Local)) {
      store.WriteString(name, "Active", "TRUE");
      return;
    }
  }
  // Area numbers have three digits; at the last one nothing more is added.
  if (highestNumber >= kHighestAreaNumber) return;
  // A layer above the largest integer would be read back as no number at all.
  if (highestLayer == std::numeric_limits<int>::max()) throw StoreError{Kind::LayerTooHigh, *highestLayerSection};
  AppendArea(store, entry, highestNumber + 1, highestLayer + 1);
}

// Removes the first area with the entry's folder; true when one was found.
bool RemoveArea(MemIniFile& store, const A_DATA& entry) {
  std::vector<std::string> sections;
  store.ReadSections(sections);
  for (auto it = sections.begin(); it != sections.end(); ++it) {
    if (!IsAreaSection(*it) || !SameFolder(store.ReadString(*it, "Local", ""), entry.Local)) continue;
    const int removedLayer = LayerOf(store, *it);
    store.EraseSection(*it);
    sections.erase(it);
    // Close the gap: the layers above the removed one move down by one.
    for (const auto& name : sections) {
      if (!IsAreaSection(name)) continue;
      if (const int layer = LayerOf(store, name); layer > removedLayer)
        store.WriteString(name, "Layer", std::to_string(layer - 1));
    }
    return true;
  }
  return false;
}

}  // namespace

bool CheckRegistered(S_DATA* data, TStoreAccess& access) {
  access.failure = {};
  try {
    const MemIniFile store = Load(access, data->ConfigFile);
    std::vector<std::string> sections;
    store.ReadSections(sections);
    // Every area's folder once; the entries are then matched against all of them.
    std::vector<std::string> folders;
    for (const auto& name : sections)
      if (IsAreaSection(name)) folders.push_back(store.ReadString(name, "Local", ""));
    for (int i = 0; i < data->Count; ++i) {
      A_DATA& entry = data->Entries[i];
      entry.Registered = 0;
      for (const auto& folder : folders)
        if (SameFolder(folder, entry.Local)) entry.Registered = 1;
    }
    return true;
  } catch (const StoreError& error) {
    return Absorb(access, error);
  }
}

bool DeleteAreas(S_DATA* data, bool backup, TStoreAccess& access) {
  access.failure = {};
  if (backup && !previous::BackupConfig(data->ConfigFile, access)) return false;
  try {
    // One store for all entries: each removal sees what the earlier ones did,
    // and the file is written once, when every removal has succeeded.
    std::optional<MemIniFile> store;
    bool removed = false;
    for (int i = 0; i < data->Count; ++i) {
      if (!data->Entries[i].Delete) continue;
      if (!store) store = Load(access, data->ConfigFile);
      removed = RemoveArea(*store, data->Entries[i]) || removed;
    }
    if (removed) WriteBack(access, data->ConfigFile, *store);
    return true;
  } catch (const StoreError& error) {
    return Absorb(access, error);
  }
}

bool AddAreas(S_DATA* data, TStoreAccess& access) {
  access.failure = {};
  try {
    std::optional<MemIniFile> store;
    for (int i = 0; i < data->Count; ++i) {
      if (!data->Entries[i].Add) continue;
      if (!store) store = Load(access, data->ConfigFile);
      AddArea(*store, data->Entries[i]);
    }
    // Also after a re-activation or at the area limit: the file is written
    // whenever an entry was marked.
    if (store) WriteBack(access, data->ConfigFile, *store);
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
  if (access.files.IsReadOnly(path)) {
    if (!access.messages.Ask(texts::kReadOnlyUpdate, path)) return false;
    access.files.SetArchiveOnly(path);  // a failure shows in the write that follows
  }
  if (!access.files.Copy(path, BackupPathOf(path))) {
    access.failure.kind = Kind::BackupFailed;
    return false;
  }
  return true;
}

}  // namespace previous
