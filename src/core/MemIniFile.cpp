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

// The name between the brackets of a header line (blanks trimmed), or false
// when the line is no header.
bool HeaderName(std::string_view line, std::string_view& name) {
  const std::string_view text = TrimBlanks(line);
  if (text.empty() || text.front() != '[') return false;
  const auto close = text.find(']');
  if (close == std::string_view::npos) return false;
  name = TrimBlanks(text.substr(1, close - 1));
  return true;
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

}  // namespace

MemIniFile::MemIniFile(std::string&& bytes) : source_(std::move(bytes)) {
  if (std::string_view(source_).substr(0, kByteOrderMark.size()) == kByteOrderMark)
    bodyStart_ = kByteOrderMark.size();
  // Only the headers are found here; each section remembers where its lines
  // are and whether they already end as write-back ends them.
  bool crLfSoFar = true;
  std::string_view name;
  ForEachLine(source_, bodyStart_, [&](std::size_t offset, std::size_t size, std::size_t next) {
    const Span text{-1, static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(size)};
    const std::string_view line = View(text);
    // Most lines are keys: one look past their leading blanks tells them
    // from headers and blank lines without trimming them.
    std::size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) ++first;
    const bool blank = first == line.size();
    if (!blank && line[first] == '[' && HeaderName(line, name)) {
      Section section;
      section.header = text;
      section.name = Span{-1, static_cast<std::uint32_t>(name.data() - source_.data()),
                          static_cast<std::uint32_t>(name.size())};
      section.bodyBegin = section.keptEnd = static_cast<std::uint32_t>(next);
      sections_.push_back(std::move(section));
      crLfSoFar = true;
    } else if (sections_.empty()) {
      preamble_.push_back(MakeLine(text));
    } else if (!blank) {
      Section& section = sections_.back();
      section.keptEnd = static_cast<std::uint32_t>(offset + size);
      section.crLfOnly = crLfSoFar;
    }
    crLfSoFar = crLfSoFar && next - (offset + size) == kLineEnd.size();
  });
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

// FNV-1a over the folded bytes.
std::uint64_t MemIniFile::HashFolded(std::string_view name) {
  std::uint64_t hash = 14695981039346656037ull;
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(FoldAscii(c))) * 1099511628211ull;
  return hash;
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
  if (slots_[slot] != 0) return;  // an earlier section has the name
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

std::vector<MemIniFile::Line>& MemIniFile::LinesOf(const Section& constSection) const {
  Section& section = sections_[static_cast<std::size_t>(&constSection - sections_.data())];
  if (section.split) return section.lines;
  section.split = true;
  if (section.keptEnd > section.bodyBegin) {
    ForEachLine(std::string_view(source_).substr(0, section.keptEnd), section.bodyBegin,
                [&](std::size_t offset, std::size_t size, std::size_t) {
                  section.lines.push_back(MakeLine(
                      Span{-1, static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(size)}));
                });
  }
  return section.lines;
}

const MemIniFile::Line* MemIniFile::FindKey(const Section& section, std::string_view key) const {
  const std::string_view wanted = TrimBlanks(key);
  for (const Line& line : LinesOf(section))
    if (line.keyEnd != kNoKey && EqualIgnoringAsciiCase(KeyOf(line), wanted)) return &line;
  return nullptr;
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
  return std::string(TrimBlanks(text.substr(text.find('=') + 1)));
}

std::uint32_t MemIniFile::AppendSection(std::string_view name) {
  Section section;
  section.header = Keep("[" + std::string(name) + "]");
  section.name = Span{section.header.store, 1, static_cast<std::uint32_t>(name.size())};
  section.split = true;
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
  if (const Line* existing = FindKey(sections_[target], key))
    *const_cast<Line*>(existing) = line;
  else
    LinesOf(sections_[target]).push_back(line);
}

void MemIniFile::EraseSection(std::string_view section) {
  const std::uint32_t found = Find(section);
  if (found == kNone) return;
  sections_[found].erased = true;
  // The next section of that name, if any, is now the first.
  std::uint32_t next = 0;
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
    if (!section.split) {
      size += section.keptEnd - section.bodyBegin + kLineEnd.size();
      continue;
    }
    for (const auto& line : section.lines) size += line.text.size + kLineEnd.size();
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
    if (section.split) {
      for (const auto& line : section.lines) {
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
