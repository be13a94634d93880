#include "MemIniFile.h"

#include <cstring>
#include <utility>

#include "AsciiCase.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Splits at CR LF, CR or LF; a last line without an end still counts. Visits
// each line's offset into `bytes` (from `start` on), its size without the
// line end, and where the next line begins.
template <typename Visit>
void ForEachLine(std::string_view bytes, std::size_t start, Visit visit) {
  const char* const data = bytes.data();
  const std::size_t size = bytes.size();
  std::size_t lf = 0;  // the next line feed at or after start, or size
  bool lfKnown = false;
  while (start < size) {
    // Line feeds are found a block at a time and remembered, so that a file
    // of CR-only line ends is not searched to its end for every line.
    if (!lfKnown || lf < start) {
      const void* found = std::memchr(data + start, '\n', size - start);
      lf = found ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : size;
      lfKnown = true;
    }
    const void* cr = std::memchr(data + start, '\r', lf - start);
    if (cr) {
      const auto at = static_cast<std::size_t>(static_cast<const char*>(cr) - data);
      const std::size_t next = at + 1 < size && data[at + 1] == '\n' ? at + 2 : at + 1;
      visit(start, at - start, next);
      start = next;
      continue;
    }
    const std::size_t next = lf < size ? lf + 1 : size;
    visit(start, lf - start, next);
    start = next;
  }
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Where the line that ends at `end` (at its line end, or at the end of the
// bytes) gives way to the next one.
std::size_t NextLine(std::string_view bytes, std::size_t end) {
  if (end >= bytes.size()) return bytes.size();
  return bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? end + 2 : end + 1;
}

struct HeaderLine {
  std::size_t begin = 0, end = 0, next = 0;  // the line, its line end, the next line
  std::string_view name;
};

// The first header line at or after `from`, which begins a line; lines begin
// at `first` or after a line end. Only the brackets are looked at: most
// lines are keys, and a file of many sections is searched in long strides.
bool FindHeader(std::string_view bytes, std::size_t first, std::size_t from, HeaderLine& header) {
  const char* const data = bytes.data();
  const std::size_t size = bytes.size();
  while (from < size) {
    const void* found = std::memchr(data + from, '[', size - from);
    if (!found) return false;
    const auto bracket = static_cast<std::size_t>(static_cast<const char*>(found) - data);
    std::size_t begin = bracket;
    while (begin > first && IsBlank(data[begin - 1])) --begin;
    if (begin > first && !IsLineEnd(data[begin - 1])) {
      from = bracket + 1;  // inside a line
      continue;
    }
    // The name lies between the bracket and the first "]" of the line.
    std::size_t close = 0, end = bracket + 1;
    for (; end < size && !IsLineEnd(data[end]); ++end)
      if (data[end] == ']' && close == 0) close = end;
    if (close != 0) {
      header.name = TrimBlanks(bytes.substr(bracket + 1, close - bracket - 1));
      header.begin = begin;
      header.end = end;
      header.next = NextLine(bytes, end);
      return true;
    }
    from = end;  // no "]": the rest of this line starts no section
  }
  return false;
}

// The end of the last line of [begin, limit) that is not blank, or begin
// when there is none: blank lines before the next header are not kept.
std::size_t KeptEnd(std::string_view bytes, std::size_t begin, std::size_t limit) {
  std::size_t end = limit;
  while (end > begin && (IsBlank(bytes[end - 1]) || IsLineEnd(bytes[end - 1]))) --end;
  if (end == begin) return begin;
  while (end < limit && !IsLineEnd(bytes[end])) ++end;
  return end;
}

// Whether every line end in [begin, end) is CR LF, given that a line begins
// at begin: each CR is followed by LF and each LF follows a CR. Written
// without branches so that it runs over many bytes at once.
bool OnlyCrLfLineEnds(std::string_view bytes, std::size_t begin, std::size_t end) {
  if (end <= begin) return true;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  // Each byte beside the next: a CR must have an LF after it, an LF a CR before.
  const unsigned char* const cr = data + begin;
  const unsigned char* const lf = data + begin + 1;
  const std::size_t pairs = end - begin - 1;
  unsigned char odd = 0;
  for (std::size_t i = 0; i < pairs; ++i) odd |= static_cast<unsigned char>((cr[i] == '\r') ^ (lf[i] == '\n'));
  return odd == 0 && data[begin] != '\n' && data[end - 1] != '\r';
}

// The value on the first line of [begin, end) whose key is `key` (trimmed),
// blanks around it removed. Lines begin at begin or after a line end. It
// jumps from one "=" to the next and looks back at the key before it, so
// the lines are neither split nor copied.
bool FindValueIn(std::string_view bytes, std::size_t begin, std::size_t end, std::string_view key,
                 std::string_view& value) {
  // A key is what comes before its line's first "=": it holds no "=" and no line end.
  if (key.find_first_of("=\r\n") != std::string_view::npos) return false;
  const char* const data = bytes.data();
  for (std::size_t at = begin; at < end;) {
    const void* found = std::memchr(data + at, '=', end - at);
    if (!found) return false;
    const auto equals = static_cast<std::size_t>(static_cast<const char*>(found) - data);
    at = equals + 1;
    std::size_t keyEnd = equals;
    while (keyEnd > begin && IsBlank(data[keyEnd - 1])) --keyEnd;
    if (keyEnd - begin < key.size()) continue;
    const std::size_t keyBegin = keyEnd - key.size();
    // Only blanks between the line's start and the key: then this "=" is
    // the line's first, as the key can hold none.
    std::size_t lineStart = keyBegin;
    while (lineStart > begin && IsBlank(data[lineStart - 1])) --lineStart;
    if (lineStart > begin && !IsLineEnd(data[lineStart - 1])) continue;
    if (!EqualIgnoringAsciiCase(bytes.substr(keyBegin, key.size()), key)) continue;
    std::size_t valueEnd = at;
    while (valueEnd < end && !IsLineEnd(data[valueEnd])) ++valueEnd;
    value = TrimBlanks(bytes.substr(at, valueEnd - at));
    return true;
  }
  return false;
}

}  // namespace

MemIniFile::MemIniFile(std::string&& bytes) : source_(std::move(bytes)) {
  const std::string_view all(source_);
  if (all.substr(0, kByteOrderMark.size()) == kByteOrderMark) bodyStart_ = kByteOrderMark.size();
  // Only the headers are found here; each section remembers where its lines
  // are and whether they already end as write-back ends them. Most files end
  // every line with CR LF: one look at the whole file answers that for all.
  const bool fileCrLfOnly = OnlyCrLfLineEnds(all, bodyStart_, all.size());
  HeaderLine header;
  bool more = FindHeader(all, bodyStart_, bodyStart_, header);
  ForEachLine(all.substr(0, more ? header.begin : all.size()), bodyStart_,
              [&](std::size_t offset, std::size_t size, std::size_t) {
                preamble_.push_back(
                    MakeLine(Span{-1, static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(size)}));
              });
  while (more) {
    HeaderLine following;
    more = FindHeader(all, bodyStart_, header.next, following);
    const std::size_t keptEnd = KeptEnd(all, header.next, more ? following.begin : all.size());
    Section& section = sections_.emplace_back();
    section.header = Span{-1, static_cast<std::uint32_t>(header.begin),
                          static_cast<std::uint32_t>(header.end - header.begin)};
    section.name = Span{-1, static_cast<std::uint32_t>(header.name.data() - all.data()),
                        static_cast<std::uint32_t>(header.name.size())};
    section.bodyBegin = static_cast<std::uint32_t>(header.next);
    section.keptEnd = static_cast<std::uint32_t>(keptEnd);
    section.crLfOnly = fileCrLfOnly || OnlyCrLfLineEnds(all, header.next, keptEnd);
    header = following;
  }
  // Sized once for all: at most half full.
  std::size_t slots = 64;
  while (slots < 2 * (sections_.size() + 1)) slots *= 2;
  slots_.assign(slots, 0);
  for (std::uint32_t i = 0; i < sections_.size(); ++i) Index(i);
}

std::string_view MemIniFile::View(const Span& span) const {
  const std::string& store = span.store < 0 ? source_ : kept_[static_cast<std::size_t>(span.store)];
  return std::string_view(store).substr(span.offset, span.size);
}

MemIniFile::Span MemIniFile::Keep(std::string text) {
  kept_.push_back(std::move(text));
  return Span{static_cast<std::int32_t>(kept_.size() - 1), 0, static_cast<std::uint32_t>(kept_.back().size())};
}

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

// Eight bytes at a time, each with 0x20 set: that folds ASCII letters (and
// lumps a few other bytes together, which only costs a comparison), so two
// names equal without regard to case hash alike.
std::uint64_t MemIniFile::HashFolded(std::string_view name) {
  constexpr std::uint64_t kFold = 0x2020202020202020ull;
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  std::uint64_t hash = name.size() * kMultiplier;
  std::size_t at = 0;
  for (; at + 8 <= name.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, name.data() + at, 8);
    hash = (hash ^ (word | kFold)) * kMultiplier;
  }
  if (at < name.size()) {
    // Byte by byte: a copy of a length not known here would be a library call.
    std::uint64_t word = 0;
    for (std::size_t i = at; i < name.size(); ++i)
      word |= std::uint64_t{static_cast<unsigned char>(name[i])} << (8 * (i - at));
    hash = (hash ^ (word | kFold)) * kMultiplier;
  }
  // A product's low bits see only the low bytes, and the slot is taken from
  // the low bits: every bit is mixed into every other before it is used.
  hash ^= hash >> 33;
  hash *= 0xFF51AFD7ED558CCDull;
  hash ^= hash >> 33;
  hash *= 0xC4CEB9FE1A85EC53ull;
  return hash ^ (hash >> 33);
}

std::uint32_t MemIniFile::Slot(std::string_view name) const {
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
  if (slots_[slot] != 0) {  // an earlier section has the name
    sections_[section].first = slots_[slot] - 1;
    return;
  }
  sections_[section].first = section;
  slots_[slot] = section + 1;
  ++indexed_;
}

std::size_t MemIniFile::SectionId(std::string_view section) const {
  const std::uint32_t found = Find(section);
  return found == kNone ? SIZE_MAX : found;
}

std::uint32_t MemIniFile::Find(std::string_view name) const {
  if (slots_.empty()) return kNone;
  const std::uint32_t entry = slots_[Slot(name)];
  return entry == 0 ? kNone : entry - 1;
}

std::vector<MemIniFile::Line>& MemIniFile::LinesOf(Section& section) {
  if (section.lines != kNone) return split_[section.lines];
  section.lines = static_cast<std::uint32_t>(split_.size());
  std::vector<Line>& lines = split_.emplace_back();
  if (section.keptEnd > section.bodyBegin) {
    ForEachLine(std::string_view(source_).substr(0, section.keptEnd), section.bodyBegin,
                [&](std::size_t offset, std::size_t size, std::size_t) {
                  lines.push_back(MakeLine(
                      Span{-1, static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(size)}));
                });
  }
  return lines;
}

MemIniFile::Line* MemIniFile::FindKey(Section& section, std::string_view key) {
  const std::string_view wanted = TrimBlanks(key);
  for (Line& line : LinesOf(section))
    if (line.keyEnd != kNoKey && EqualIgnoringAsciiCase(KeyOf(line), wanted)) return &line;
  return nullptr;
}

bool MemIniFile::FindValue(const Section& section, std::string_view key, std::string_view& value) const {
  const std::string_view wanted = TrimBlanks(key);
  if (section.lines == kNone) return FindValueIn(source_, section.bodyBegin, section.keptEnd, wanted, value);
  for (const Line& line : split_[section.lines]) {
    if (line.keyEnd == kNoKey || !EqualIgnoringAsciiCase(KeyOf(line), wanted)) continue;
    const std::string_view text = View(line.text);
    value = TrimBlanks(text.substr(text.find('=') + 1));
    return true;
  }
  return false;
}

void MemIniFile::ReadSections(std::vector<std::string>& names) const {
  names.clear();
  names.reserve(sections_.size());
  for (const auto& section : sections_)
    if (!section.erased) names.emplace_back(View(section.name));
}

std::string MemIniFile::ReadString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue) const {
  return ReadStringAt(SectionId(section), key, defaultValue);
}

std::string MemIniFile::ReadStringAt(std::size_t sectionId, std::string_view key,
                                     std::string_view defaultValue) const {
  std::string_view value;
  if (sectionId >= sections_.size() || sections_[sectionId].erased ||
      !FindValue(sections_[sectionId], key, value))
    return std::string(defaultValue);
  return std::string(value);
}

std::uint32_t MemIniFile::AppendSection(std::string_view name) {
  Section section;
  section.header = Keep("[" + std::string(name) + "]");
  section.name = Span{section.header.store, 1, static_cast<std::uint32_t>(name.size())};
  section.lines = static_cast<std::uint32_t>(split_.size());
  split_.emplace_back();
  sections_.push_back(std::move(section));
  const auto index = static_cast<std::uint32_t>(sections_.size() - 1);
  Index(index);
  return index;
}

void MemIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  std::uint32_t target = Find(section);
  if (target == kNone) target = AppendSection(section);
  std::string text;
  text.reserve(key.size() + 1 + value.size());
  text.append(key).append(1, '=').append(value);
  const Line line = MakeLine(Keep(std::move(text)));
  if (Line* existing = FindKey(sections_[target], key))
    *existing = line;
  else
    LinesOf(sections_[target]).push_back(line);
}

void MemIniFile::EraseSection(std::string_view section) {
  const std::uint32_t found = Find(section);
  if (found == kNone) return;
  sections_[found].erased = true;
  // The next section of that name, if any, is now the first, of the later ones too.
  std::uint32_t next = 0;
  for (std::uint32_t i = found + 1; i < sections_.size(); ++i) {
    if (sections_[i].erased || sections_[i].first != found) continue;
    if (next == 0) next = i + 1;
    sections_[i].first = next - 1;
  }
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

namespace {

// Passes pieces of text on, a run of pieces that lie one after another in
// the loaded bytes as one piece.
class Writer {
 public:
  Writer(const MemIniFile::Put& put, std::string_view source) : put_(put), source_(source) {}

  bool ok() const { return ok_; }

  void Append(std::string_view piece) {
    if (piece.empty()) return;
    if (run_.data() && piece.data() == run_.data() + run_.size()) {
      run_ = std::string_view(run_.data(), run_.size() + piece.size());
      return;
    }
    Flush();
    if (InSource(piece))
      run_ = piece;
    else
      Emit(piece);
  }
  // CR LF: taken from the loaded bytes when they hold one just there.
  void LineEnd() {
    if (run_.data()) {
      const std::size_t end = static_cast<std::size_t>(run_.data() - source_.data()) + run_.size();
      if (source_.substr(end, kLineEnd.size()) == kLineEnd) {
        run_ = std::string_view(run_.data(), run_.size() + kLineEnd.size());
        return;
      }
    }
    Flush();
    Emit(kLineEnd);
  }
  void Flush() {
    if (!run_.empty()) Emit(run_);
    run_ = {};
  }

 private:
  void Emit(std::string_view piece) { ok_ = ok_ && put_(piece); }
  bool InSource(std::string_view piece) const {
    return piece.data() >= source_.data() && piece.data() + piece.size() <= source_.data() + source_.size();
  }
  const MemIniFile::Put& put_;
  std::string_view source_;
  std::string_view run_;
  bool ok_ = true;
};

}  // namespace

std::string MemIniFile::Text() const {
  const std::string_view byteOrderMark = std::string_view(source_).substr(0, bodyStart_);
  std::size_t size = byteOrderMark.size();
  for (const auto& line : preamble_) size += line.text.size + kLineEnd.size();
  for (const auto& section : sections_) {
    if (section.erased) continue;
    size += section.header.size + 2 * kLineEnd.size();
    if (section.lines == kNone) {
      size += section.keptEnd - section.bodyBegin + kLineEnd.size();
      continue;
    }
    for (const auto& line : split_[section.lines]) size += line.text.size + kLineEnd.size();
  }
  std::string text;
  text.reserve(size);
  WriteTo([&text](std::string_view piece) {
    text.append(piece);
    return true;
  });
  return text;
}

bool MemIniFile::WriteTo(const Put& put) const {
  Writer out(put, source_);
  out.Append(std::string_view(source_).substr(0, bodyStart_));
  for (const auto& line : preamble_) {
    out.Append(View(line.text));
    out.LineEnd();
  }
  for (const auto& section : sections_) {
    if (section.erased) continue;
    out.Append(View(section.header));
    out.LineEnd();
    if (section.lines != kNone) {
      for (const auto& line : split_[section.lines]) {
        out.Append(View(line.text));
        out.LineEnd();
      }
    } else if (section.keptEnd > section.bodyBegin) {
      const std::string_view body = std::string_view(source_).substr(0, section.keptEnd);
      if (section.crLfOnly) {
        out.Append(body.substr(section.bodyBegin));
        out.LineEnd();
      } else {
        ForEachLine(body, section.bodyBegin, [&](std::size_t offset, std::size_t size, std::size_t) {
          out.Append(body.substr(offset, size));
          out.LineEnd();
        });
      }
    }
    out.LineEnd();
  }
  out.Flush();
  return out.ok();
}
