// libFuzzer target over the scenery.cfg area store: load, find the entries'
// areas, remove with a backup, add, write back, load again.
//
// An input is a header of kHeaderSize bytes, then the file:
//   byte 0    what to do: 1 remove (backup first), 2 add, 4 file read-only,
//             8 answer No to the read-only prompt, 16 the backup copy fails,
//             bits 5-7 k: the k-th write-back fails (0: none)
//   byte 1-4  one entry each: bits 0-4 pick its Local (an area's Local of the
//             file by index, else a folder the file need not hold), 32 swaps
//             the Local's ASCII case, 64 marks Delete, 128 marks Add
//
// What must hold, whatever the bytes (abort otherwise): no crash; the file
// reads back line for line as this harness splits it; every section the
// operations did not change comes back with the same lines, and the changed
// ones changed only in the ways the store may change them; a written file
// gives the same bytes when written again; the backup is the file as it was.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "AsciiCase.h"
#include "FuzzEntries.h"
#include "Inifile.h"
#include "MemIniFile.h"
#include "MemoryFiles.h"

namespace {

const std::string kConfig = "C:\\FS9\\scenery.cfg";
const std::string kBackup = "C:\\FS9\\scenery.MV_BAK";
constexpr std::size_t kEntryCount = 4;
constexpr std::size_t kHeaderSize = 1 + kEntryCount;

enum Ops : std::uint8_t {
  kRemove = 1,
  kAdd = 2,
  kReadOnly = 4,
  kRefusePrompt = 8,
  kCopyFails = 16,
};

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "scenery.cfg fuzzer: %s\n", what);
  std::abort();
}

// ---------------------------------------------------------------------------
// The file as this harness reads it, written apart from MemIniFile so the two
// can be compared: lines end at CR LF, CR or LF; a header is a line whose
// first non-blank is '[' with a ']' after it; a section's trailing blank lines
// do not count (write-back puts exactly one there).

struct Section {
  std::string header;
  std::string name;
  std::vector<std::string> lines;
};

struct Layout {
  std::string byteOrderMark;
  std::vector<std::string> preamble;
  std::vector<Section> sections;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

Layout Split(std::string_view bytes) {
  Layout layout;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    layout.byteOrderMark = bytes.substr(0, 3);
    bytes.remove_prefix(3);
  }
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    lines.push_back(bytes.substr(start, i - start));
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) lines.push_back(bytes.substr(start));

  for (std::string_view line : lines) {
    const std::string_view trimmed = Trim(line);
    const auto close = trimmed.find(']');
    if (!trimmed.empty() && trimmed.front() == '[' && close != std::string_view::npos) {
      layout.sections.push_back(Section{std::string(line), std::string(Trim(trimmed.substr(1, close - 1))), {}});
    } else if (layout.sections.empty()) {
      layout.preamble.emplace_back(line);
    } else {
      layout.sections.back().lines.emplace_back(line);
    }
  }
  for (auto& section : layout.sections)
    while (!section.lines.empty() && Trim(section.lines.back()).empty()) section.lines.pop_back();
  return layout;
}

std::string Render(const Layout& layout) {
  std::string text = layout.byteOrderMark;
  for (const auto& line : layout.preamble) text += line + "\r\n";
  for (const auto& section : layout.sections) {
    text += section.header + "\r\n";
    for (const auto& line : section.lines) text += line + "\r\n";
    text += "\r\n";
  }
  return text;
}

bool IsArea(std::string_view name) {
  return name.size() == 8 && EqualIgnoringAsciiCase(name.substr(0, 5), "Area.");
}

// The key of a "key=value" line, blanks trimmed; empty for a line without '='.
std::string_view KeyOf(std::string_view line) {
  const auto equals = line.find('=');
  return equals == std::string_view::npos ? std::string_view() : Trim(line.substr(0, equals));
}

std::string_view ValueOf(std::string_view line) { return Trim(line.substr(line.find('=') + 1)); }

// Index of the first line with that key, or lines.size().
std::size_t FirstLineOf(const Section& section, std::string_view key) {
  for (std::size_t i = 0; i < section.lines.size(); ++i)
    if (EqualIgnoringAsciiCase(KeyOf(section.lines[i]), key)) return i;
  return section.lines.size();
}

std::string LocalOf(const Section& section) {
  const std::size_t i = FirstLineOf(section, "Local");
  return i == section.lines.size() ? std::string() : std::string(ValueOf(section.lines[i]));
}

// A layer as the store writes it or accepts it: an optional sign, digits
// (leading zeros too), within the range of an int.
bool ParseInteger(std::string_view text, long long& value) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    if (value > (1LL << 31)) return false;
  }
  if (negative) value = -value;
  return value >= -(1LL << 31) && value < (1LL << 31);
}

// ---------------------------------------------------------------------------
// What one input asks for.

struct Plan {
  std::uint8_t ops = 0;
  int failingWrite = 0;  // 1-based; 0: every write succeeds
  std::vector<A_DATA> entries;

  bool Marked(std::uint8_t A_DATA::*mark, const std::string& local) const {
    for (const auto& entry : entries)
      if (entry.*mark && EqualIgnoringAsciiCase(entry.Local, local)) return true;
    return false;
  }
  int Count(std::uint8_t A_DATA::*mark) const {
    int n = 0;
    for (const auto& entry : entries) n += entry.*mark != 0;
    return n;
  }
};

Plan MakePlan(const std::uint8_t* header, std::string_view file) {
  Plan plan;
  plan.ops = header[0];
  plan.failingWrite = header[0] >> 5;

  // The file's own folders, so that entries find areas to remove and switch on.
  const MemIniFile ini(file);
  std::vector<std::string> names, folders;
  ini.ReadSections(names);
  for (const auto& name : names)
    if (IsArea(name)) folders.push_back(ini.ReadString(name, "Local", ""));

  plan.entries = FuzzEntries(header + 1, kEntryCount, folders);
  return plan;
}

// Files in memory whose k-th write-back fails, as a full disk would make it.
class FuzzFiles : public MemoryFiles {
 public:
  int failingWrite = 0;
  int writes = 0;     // attempted
  int written = 0;    // succeeded
  bool Replace(const std::string& path, std::string_view bytes) override {
    if (++writes == failingWrite) return false;
    const bool ok = MemoryFiles::Replace(path, bytes);
    written += ok;
    return ok;
  }
};

// ---------------------------------------------------------------------------
// What the store did to a section that is still there.
struct Change {
  bool activated = false;  // its Active line switched on, or "Active=TRUE" appended
  bool lowered = false;    // its first Layer line lowered
  long long oldLayer = 0, newLayer = 0;
};

// Whether `after` is `before` changed only as the store may change a section
// it keeps: an area's first Active line switched on (or "Active=TRUE"
// appended when it had none) for an entry to add, and its first Layer line
// lowered after a removal. Every other byte stays.
bool Survives(const Section& before, const Section& after, const Plan& plan, bool adding, bool removing,
              Change& change) {
  change = Change{};
  if (before.header != after.header) return false;
  if (!IsArea(before.name)) return before.lines == after.lines;

  const bool mayActivate = adding && plan.Marked(&A_DATA::Add, LocalOf(before));
  const std::size_t activeLine = FirstLineOf(before, "Active");
  const std::size_t layerLine = FirstLineOf(before, "Layer");

  if (after.lines.size() == before.lines.size() + 1) {
    if (!mayActivate || activeLine != before.lines.size() || after.lines.back() != "Active=TRUE") return false;
    change.activated = true;
  } else if (after.lines.size() != before.lines.size()) {
    return false;
  }
  for (std::size_t i = 0; i < before.lines.size(); ++i) {
    const std::string& was = before.lines[i];
    const std::string& now = after.lines[i];
    if (was == now) continue;
    if (i == activeLine && mayActivate && now == "Active=TRUE") {
      change.activated = true;
      continue;
    }
    if (i == layerLine && removing && now.compare(0, 6, "Layer=") == 0 && ParseInteger(ValueOf(was), change.oldLayer) &&
        ParseInteger(now.substr(6), change.newLayer) && std::to_string(change.newLayer) == now.substr(6) &&
        change.oldLayer > change.newLayer) {
      change.lowered = true;
      continue;
    }
    return false;
  }
  return true;
}

bool LayerOf(const Section& section, long long& layer) {
  const std::size_t line = FirstLineOf(section, "Layer");
  return line < section.lines.size() && ParseInteger(ValueOf(section.lines[line]), layer);
}

bool SameName(const Section& a, const Section& b) { return EqualIgnoringAsciiCase(a.name, b.name); }

// An area the store appended for an entry to add: the six lines of a new
// area, numbered above every plain three-digit area before it, its layer one
// above the highest before it (counted from 0). A name the file holds twice
// counts with its first section, the one the store reads.
bool IsAppendedArea(const Layout& file, std::size_t index, const Plan& plan) {
  const Section& section = file.sections[index];
  const std::string& name = section.name;
  auto number = [](const std::string& area, int& value) {
    value = 0;
    for (std::size_t i = 5; i < 8; ++i) {
      if (area[i] < '0' || area[i] > '9') return false;
      value = value * 10 + (area[i] - '0');
    }
    return true;
  };
  int ownNumber = 0;
  if (!IsArea(name) || name.compare(0, 5, "Area.") != 0 || section.header != "[" + name + "]" ||
      !number(name, ownNumber))
    return false;
  const auto& lines = section.lines;
  if (lines.size() != 6 || lines[2] != "Active=TRUE" || lines[4] != "Required=FALSE" || lines[5] != "Remote=")
    return false;
  bool forAnEntry = false;
  for (const auto& entry : plan.entries)
    forAnEntry = forAnEntry || (entry.Add && lines[0] == "Title=" + entry.Title && lines[1] == "Local=" + entry.Local);
  if (!forAnEntry) return false;

  long long highestLayer = 0;
  for (std::size_t j = 0; j < index; ++j) {
    const Section& other = file.sections[j];
    if (!IsArea(other.name)) continue;
    int otherNumber = 0;
    if (number(other.name, otherNumber) && otherNumber >= ownNumber) return false;
    std::size_t first = 0;
    while (!SameName(file.sections[first], other)) ++first;
    long long layer = 0;
    if (!LayerOf(file.sections[first], layer)) return false;  // the store stops at such a layer
    highestLayer = std::max(highestLayer, layer);
  }
  return lines[3] == "Layer=" + std::to_string(highestLayer + 1);
}

// Lines up the two files' sections: each section of the input is either found
// again, in order (the same, or changed as allowed), or was removed; what
// follows the last one found was appended. Where sections look alike more
// than one line-up may fit; the one with the fewest changed sections, then
// the smallest layer drops, is taken, so that an area removed beside its twin
// is not read as the twin lowered.
void CompareSections(const Layout& before, const Layout& after, const Plan& plan, bool removing, bool adding) {
  Require(before.byteOrderMark == after.byteOrderMark, "byte order mark changed");
  Require(before.preamble == after.preamble, "text before the first section changed");

  const std::size_t n = before.sections.size(), m = after.sections.size();
  const std::size_t mayRemove = removing ? static_cast<std::size_t>(plan.Count(&A_DATA::Delete)) : 0;
  const std::size_t mayAdd = adding ? static_cast<std::size_t>(plan.Count(&A_DATA::Add)) : 0;

  // best[i][r]: the line-up of the first i input sections, r of them removed.
  using Cost = std::pair<long long, long long>;  // changed sections, layer drops
  struct Cell {
    bool reached = false;
    Cost cost{};
    bool removed = false;  // how this cell was reached from row i-1
    Change change;
  };
  std::vector<std::vector<Cell>> best(n + 1, std::vector<Cell>(mayRemove + 1));
  best[0][0].reached = true;
  auto offer = [](Cell& cell, Cost cost, bool removed, const Change& change) {
    if (cell.reached && cell.cost <= cost) return;
    cell = Cell{true, cost, removed, change};
  };
  for (std::size_t i = 0; i < n; ++i) {
    const Section& section = before.sections[i];
    const bool removable = IsArea(section.name) && plan.Marked(&A_DATA::Delete, LocalOf(section));
    for (std::size_t r = 0; r <= mayRemove && r <= i; ++r) {
      if (!best[i][r].reached) continue;
      const Cost cost = best[i][r].cost;
      Change change;
      if (i - r < m && Survives(section, after.sections[i - r], plan, adding, removing, change)) {
        const bool changed = change.activated || change.lowered;
        const long long drop = change.lowered ? change.oldLayer - change.newLayer : 0;
        offer(best[i + 1][r], {cost.first + changed, cost.second + drop}, false, change);
      }
      if (removable && r < mayRemove) offer(best[i + 1][r + 1], cost, true, Change{});
    }
  }

  // Of the ends whose remaining sections can all be appended areas, the cheapest.
  std::size_t removedCount = mayRemove + 1;
  for (std::size_t r = 0; r <= mayRemove && r <= n; ++r) {
    if (!best[n][r].reached || n - r > m || m - (n - r) > mayAdd) continue;
    bool appended = true;
    for (std::size_t k = n - r; k < m && appended; ++k) appended = IsAppendedArea(after, k, plan);
    if (appended && (removedCount > mayRemove || best[n][r].cost < best[n][removedCount].cost)) removedCount = r;
  }
  Require(removedCount <= mayRemove,
          "the result is not the input less removed areas, with areas switched on, lowered or appended");

  std::vector<long long> removedLayers;
  std::vector<std::pair<const Section*, Change>> lowered;
  std::size_t activated = 0;
  for (std::size_t i = n, r = removedCount; i > 0; --i) {
    const Cell& cell = best[i][r];
    const Section& section = before.sections[i - 1];
    if (cell.removed) {
      long long layer = 0;
      Require(LayerOf(section, layer), "an area whose layer is no number was removed");
      removedLayers.push_back(layer);
      --r;
      continue;
    }
    activated += cell.change.activated;
    if (cell.change.lowered) lowered.emplace_back(&section, cell.change);
  }

  // Each entry to add either switches one area on or appends one.
  Require(activated + (m - (n - removedCount)) <= mayAdd, "more areas switched on or appended than entries marked Add");

  // A layer drops once for each removed area below it. Closing the gap walks
  // the list of section names, though, and every name reaches the first
  // section of that name: a name the file holds n times lowers that section
  // n times for one removal, and the order of layers no longer holds.
  bool anyDuplicate = false;
  for (std::size_t i = 0; i < n && !lowered.empty(); ++i)
    for (std::size_t j = i + 1; j < n; ++j)
      anyDuplicate = anyDuplicate || (IsArea(before.sections[i].name) && SameName(before.sections[i], before.sections[j]));
  for (const auto& [section, change] : lowered) {
    long long timesNamed = 0, below = 0;
    for (const Section& other : before.sections) timesNamed += IsArea(other.name) && SameName(other, *section);
    for (long long layer : removedLayers) below += layer < change.oldLayer;
    const long long drop = change.oldLayer - change.newLayer;
    if (anyDuplicate) {
      Require(drop <= static_cast<long long>(removedLayers.size()) * timesNamed,
              "a layer dropped by more than the areas removed account for");
    } else {
      Require(drop <= below, "a layer dropped by more than the areas removed below it");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeaderSize) return -1;  // not worth keeping in the corpus
  const std::string input(reinterpret_cast<const char*>(data) + kHeaderSize, size - kHeaderSize);

  // Loading and writing back alone: line for line, and stable.
  const std::string once = MemIniFile(input).Text();
  Require(once == Render(Split(input)), "write-back lost or changed a line");
  Require(MemIniFile(once).Text() == once, "a second write-back gives other bytes");

  Plan plan = MakePlan(data, input);
  FuzzFiles files;
  files.Put(kConfig, input, (plan.ops & kReadOnly) != 0);
  files.failCopy = (plan.ops & kCopyFails) != 0;
  files.failingWrite = plan.failingWrite;
  ScriptedMessages messages;
  messages.defaultAnswer = (plan.ops & kRefusePrompt) ? kAnswerNo : kAnswerYes;
  TStoreAccess access{files, messages};
  S_DATA batch;
  batch.ConfigFile = kConfig;
  batch.Count = static_cast<std::int32_t>(plan.entries.size());
  batch.Entries = plan.entries.data();

  Require(CheckRegistered(&batch, access), "a readable file could not be checked");

  // Removals first, behind a backup; additions only when the removals went through.
  const bool removing = (plan.ops & kRemove) != 0;
  bool carryOn = true;
  if (removing) {
    carryOn = DeleteAreas(&batch, true, access);
    if (files.Has(kBackup)) {
      Require(files.Bytes(kBackup) == input, "the backup differs from the file as it was");
    } else {
      Require(!carryOn && files.writes == 0 && files.Bytes(kConfig) == input,
              "the file was changed without a backup");
    }
  }
  const bool adding = carryOn && (plan.ops & kAdd) != 0;
  if (adding) AddAreas(&batch, access);

  const std::string& result = files.Bytes(kConfig);
  if (files.written == 0) {
    Require(result == input, "the file changed without a write-back");
  } else {
    Require(MemIniFile(result).Text() == result, "writing the result again gives other bytes");
  }
  CompareSections(Split(input), Split(result), plan, removing, adding);
  return 0;
}
