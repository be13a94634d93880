/*
 * Keeps a scenery.cfg image in memory as spans into the loaded bytes or into texts kept since, so
 * loading copies no line. The constructor strips a byte order mark and splits the bytes with
 * ForEachLine. It sorts the lines into the preamble and the sections, trims each section's
 * trailing blank lines, and indexes section names in an open-addressing table where the first of a
 * name wins. Reads and writes find a section through Find and Slot, then its key by a linear scan.
 * Writes add kept texts and insert lines, erasure only marks a section and repairs the index, and
 * Text rebuilds the whole file.
 */
#include "PreviousMemIniFile.h"

#include <utility>

#include "AsciiCase.h"

namespace previous {
namespace {

// Kept apart at load and written back first by Text, so the mark never becomes part of a line or a
// section name.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Trims only spaces and tabs; CR and LF never reach here because ForEachLine splits on them.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsBlankLine(std::string_view text) { return TrimBlanks(text).empty(); }

// The name between the brackets of a header line (blanks trimmed), or false
// when the line is no header.
bool HeaderName(std::string_view line, std::string_view& name) {
  // Example: "  [ Area.001 ]  " gives "Area.001"; text after the first ']' is ignored, and "[abc"
  // with no ']' is no header.
  const std::string_view text = TrimBlanks(line);
  if (text.empty() || text.front() != '[') return false;
  const auto close = text.find(']');
  if (close == std::string_view::npos) return false;
  name = TrimBlanks(text.substr(1, close - 1));
  return true;
}

// Splits at CR LF, CR or LF; a last line without an end still counts.
template <typename Visit>
void ForEachLine(std::string_view bytes, Visit visit) {
  // Example: "a\r\nb\rc\n" visits (0,1), (3,1) and (5,1); "\n\n" visits two empty lines, and an
  // empty input visits none.
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c != '\r' && c != '\n') continue;
    visit(start, i - start);
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) visit(start, bytes.size() - start);
}

}  // namespace

MemIniFile::MemIniFile(std::string_view bytes) {
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    byteOrderMark_ = std::string(kByteOrderMark);
    bytes.remove_prefix(kByteOrderMark.size());
  }
  source_ = std::string(bytes);
  lines_.reserve(source_.size() / 24);  // about one line per 24 bytes in a library
  std::string_view name;
  // Only the last section is ever closed, and its lines are the tail of lines_, so popping from
  // lines_ drops exactly its trailing lines. Example: lines "k=v", "", "  " leave lineCount 1 and
  // two fewer entries in lines_.
  auto closeSection = [this] {
    if (sections_.empty()) return;
    Section& last = sections_.back();
    // Write-back gives every section exactly one empty line at its end.
    while (last.lineCount > 0 && IsBlankLine(View(lines_[last.firstLine + last.lineCount - 1].text))) {
      --last.lineCount;
      lines_.pop_back();
    }
  };
  ForEachLine(source_, [&](std::size_t offset, std::size_t size) {
    const Span text{-1, static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(size)};
    if (HeaderName(View(text), name)) {
      closeSection();
      Section section;
      section.header = text;
      // name is a view into source_, so its offset is its distance from source_.data().
      section.name = Span{-1, static_cast<std::uint32_t>(name.data() - source_.data()),
                          static_cast<std::uint32_t>(name.size())};
      section.firstLine = static_cast<std::uint32_t>(lines_.size());
      sections_.push_back(section);
    } else if (sections_.empty()) {
      // Lines before the first header, blank ones included, go to the preamble and are never
      // trimmed.
      preamble_.push_back(MakeLine(text));
    } else {
      lines_.push_back(MakeLine(text));
      ++sections_.back().lineCount;
    }
  });
  closeSection();
  // Indexing in file order is what makes the first section of a repeated name the one found.
  for (std::uint32_t i = 0; i < sections_.size(); ++i) Index(i);
}

std::string_view MemIniFile::View(const Span& span) const {
  // Spans hold a store index, not a pointer, so growing kept_ never invalidates them.
  const std::string& store = span.store < 0 ? source_ : kept_[static_cast<std::size_t>(span.store)];
  return std::string_view(store).substr(span.offset, span.size);
}

MemIniFile::Span MemIniFile::Keep(std::string text) {
  kept_.push_back(std::move(text));
  return Span{static_cast<std::int32_t>(kept_.size() - 1), 0, static_cast<std::uint32_t>(kept_.back().size())};
}

// keyBegin and keyEnd are offsets within the line's own text. Example: "  Title = X" gives 2 and
// 7, key "Title". Any line with '=' gets a key, a comment line too, and "=x" gets an empty key.
MemIniFile::Line MemIniFile::MakeLine(Span text) const {
  Line line{text};
  const std::string_view view = View(text);
  const auto equals = view.find('=');
  if (equals == std::string_view::npos) return line;
  std::size_t begin = 0, end = equals;
  while (begin < end && IsBlank(view[begin])) ++begin;
  while (end > begin && IsBlank(view[end - 1])) --end;
  line.keyBegin = static_cast<std::uint32_t>(begin);
  line.keyEnd = static_cast<std::uint32_t>(end);
  return line;
}

std::string_view MemIniFile::KeyOf(const Line& line) const {
  return View(line.text).substr(line.keyBegin, line.keyEnd - line.keyBegin);
}

// FNV-1a over the folded bytes.
std::uint64_t MemIniFile::HashFolded(std::string_view name) {
  std::uint64_t hash = 14695981039346656037ull;
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(FoldAscii(c))) * 1099511628211ull;
  return hash;
}

std::uint32_t MemIniFile::Slot(std::string_view name) const {
  // slots_ has a power-of-two size (64, then doubled), so the mask wraps the probe. The loop ends
  // only because Index keeps the table at most half full. The result is the slot holding the name,
  // or the first free slot met.
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = HashFolded(name) & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t entry = slots_[slot];
    if (entry == 0 || EqualIgnoringAsciiCase(View(sections_[entry - 1].name), name))
      return static_cast<std::uint32_t>(slot);
  }
}

void MemIniFile::Grow() {
  std::vector<std::uint32_t> old = std::move(slots_);
  slots_.assign(old.empty() ? 64 : old.size() * 2, 0);
  for (std::uint32_t entry : old)
    if (entry != 0) slots_[Slot(View(sections_[entry - 1].name))] = entry;
}

void MemIniFile::Index(std::uint32_t section) {
  // At most half full, so that every probe ends at a free slot soon.
  if ((indexed_ + 1) * 2 > slots_.size()) Grow();
  const std::uint32_t slot = Slot(View(sections_[section].name));
  if (slots_[slot] != 0) return;  // an earlier section has the name
  slots_[slot] = section + 1;
  ++indexed_;
}

std::uint32_t MemIniFile::Find(std::string_view name) const {
  if (slots_.empty()) return kNone;
  const std::uint32_t entry = slots_[Slot(name)];
  return entry == 0 ? kNone : entry - 1;
}

const MemIniFile::Line* MemIniFile::FindKey(const Section& section, std::string_view key) const {
  // Only the wanted key is trimmed here, since stored keys were trimmed by MakeLine. The first
  // matching line wins, so a repeated key is read and replaced at its first place.
  const std::string_view wanted = TrimBlanks(key);
  for (std::uint32_t i = 0; i < section.lineCount; ++i) {
    const Line& line = lines_[section.firstLine + i];
    if (line.keyEnd != kNoKey && EqualIgnoringAsciiCase(KeyOf(line), wanted)) return &line;
  }
  return nullptr;
}

MemIniFile::Line* MemIniFile::FindKey(const Section& section, std::string_view key) {
  return const_cast<Line*>(static_cast<const MemIniFile*>(this)->FindKey(section, key));
}

void MemIniFile::ReadSections(std::vector<std::string>& names) const {
  names.clear();
  names.reserve(sections_.size());
  for (const auto& section : sections_)
    if (!section.erased) names.emplace_back(View(section.name));
}

std::string MemIniFile::ReadString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue) const {
  const std::uint32_t found = Find(section);
  const Line* line = found == kNone ? nullptr : FindKey(sections_[found], key);
  if (!line) return std::string(defaultValue);
  const std::string_view text = View(line->text);
  // The value is everything after the first '=', trimmed: "Title = World " reads "World".
  return std::string(TrimBlanks(text.substr(text.find('=') + 1)));
}

std::uint32_t MemIniFile::AppendSection(std::string_view name) {
  Section section;
  // The name is stored as given, untrimmed, and its Span starts at offset 1 of the kept "[name]"
  // text.
  section.header = Keep("[" + std::string(name) + "]");
  section.name = Span{section.header.store, 1, static_cast<std::uint32_t>(name.size())};
  section.firstLine = static_cast<std::uint32_t>(lines_.size());
  sections_.push_back(section);
  const auto index = static_cast<std::uint32_t>(sections_.size() - 1);
  Index(index);
  return index;
}

void MemIniFile::InsertLine(std::uint32_t section, Line line) {
  Section& target = sections_[section];
  // New lines go after the last kept line; trailing blanks were dropped at load, so they land
  // before the written-back empty line.
  const std::uint32_t at = target.firstLine + target.lineCount;
  lines_.insert(lines_.begin() + at, line);
  ++target.lineCount;
  // Only a section before the last one shifts the lines after it.
  for (std::uint32_t i = section + 1; i < sections_.size(); ++i) ++sections_[i].firstLine;
}

void MemIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  std::uint32_t target = Find(section);
  // Find skips erased sections, so writing to an erased name appends a fresh section at the end.
  if (target == kNone) target = AppendSection(section);
  std::string text;
  text.reserve(key.size() + 1 + value.size());
  text.append(key).append(1, '=').append(value);
  // Every write adds a text to kept_, a replacement too, and the key is written as given.
  const Line line = MakeLine(Keep(std::move(text)));
  if (Line* existing = FindKey(sections_[target], key))
    *existing = line;
  else
    InsertLine(target, line);
}

void MemIniFile::EraseSection(std::string_view section) {
  const std::uint32_t found = Find(section);
  if (found == kNone) return;
  sections_[found].erased = true;
  // The next section of that name, if any, is now the first.
  std::uint32_t next = 0;
  // Earlier sections of this name are already erased, because the index holds the first live one.
  // So the search starts after found.
  for (std::uint32_t i = found + 1; i < sections_.size() && next == 0; ++i)
    if (!sections_[i].erased && EqualIgnoringAsciiCase(View(sections_[i].name), section)) next = i + 1;
  const std::uint32_t slot = Slot(section);
  if (next != 0) {
    slots_[slot] = next;
    return;
  }
  // Take the name out of the index and move up the entries its slot kept
  // from their first choice (deletion under linear probing).
  slots_[slot] = 0;
  --indexed_;
  const std::size_t mask = slots_.size() - 1;
  // Example with mask 63 and the hole at 5: an entry at 6 whose home is 6 stays, while one at 7
  // whose home is 5 moves to 5 and leaves the hole at 7. With wrap, hole 62 and probe 1, the range
  // is a home above 62 or at most 1.
  for (std::size_t hole = slot, probe = (slot + 1) & mask; slots_[probe] != 0; probe = (probe + 1) & mask) {
    const std::size_t home = HashFolded(View(sections_[slots_[probe] - 1].name)) & mask;
    // Moves back when its home does not lie cyclically in (hole, probe].
    const bool homeInRange = hole < probe ? (home > hole && home <= probe) : (home > hole || home <= probe);
    if (homeInRange) continue;
    slots_[hole] = slots_[probe];
    slots_[probe] = 0;
    hole = probe;
  }
}

std::string MemIniFile::Text() const {
  // Sizes the output first so the string is allocated once. Each section counts two line ends: one
  // for its header and one for the closing empty line.
  std::size_t size = byteOrderMark_.size();
  for (const auto& line : preamble_) size += line.text.size + kLineEnd.size();
  for (const auto& section : sections_) {
    if (section.erased) continue;
    size += section.header.size + 2 * kLineEnd.size();
    for (std::uint32_t i = 0; i < section.lineCount; ++i)
      size += lines_[section.firstLine + i].text.size + kLineEnd.size();
  }
  std::string text;
  text.reserve(size);
  text.append(byteOrderMark_);
  for (const auto& line : preamble_) text.append(View(line.text)).append(kLineEnd);
  for (const auto& section : sections_) {
    if (section.erased) continue;
    text.append(View(section.header)).append(kLineEnd);
    for (std::uint32_t i = 0; i < section.lineCount; ++i)
      text.append(View(lines_[section.firstLine + i].text)).append(kLineEnd);
    // This empty line is stripped again on loading, so a second write-back gives the same bytes:
    // "[A]\nk=v" becomes "[A]\r\nk=v\r\n\r\n".
    text.append(kLineEnd);
  }
  return text;
}

}  // namespace previous
