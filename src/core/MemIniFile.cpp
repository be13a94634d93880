#include "MemIniFile.h"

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

bool IsBlankLine(std::string_view text) { return TrimBlanks(text).empty(); }

// The name between the brackets of a header line, or false when the line is no header.
bool HeaderName(std::string_view line, std::string& name) {
  const std::string_view text = TrimBlanks(line);
  if (text.empty() || text.front() != '[') return false;
  const auto close = text.find(']');
  if (close == std::string_view::npos) return false;
  name = std::string(TrimBlanks(text.substr(1, close - 1)));
  return true;
}

// Splits at CR LF, CR or LF; a last line without an end still counts.
template <typename Visit>
void ForEachLine(std::string_view bytes, Visit visit) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c != '\r' && c != '\n') continue;
    visit(bytes.substr(start, i - start));
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) visit(bytes.substr(start));
}

}  // namespace

MemIniFile::MemIniFile(std::string_view bytes) {
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    byteOrderMark_ = std::string(kByteOrderMark);
    bytes.remove_prefix(kByteOrderMark.size());
  }
  std::string name;
  ForEachLine(bytes, [&](std::string_view line) {
    if (HeaderName(line, name)) {
      sections_.push_back(Section{std::string(line), name, {}});
    } else if (sections_.empty()) {
      preamble_.emplace_back(line);
    } else {
      sections_.back().lines.push_back(MakeLine(std::string(line)));
    }
  });
  for (auto& section : sections_)
    while (!section.lines.empty() && IsBlankLine(section.lines.back().text)) section.lines.pop_back();
  Reindex();
}

MemIniFile::Line MemIniFile::MakeLine(std::string text) {
  Line line{std::move(text)};
  const auto equals = line.text.find('=');
  if (equals == std::string::npos) return line;
  std::size_t begin = 0, end = equals;
  while (begin < end && IsBlank(line.text[begin])) ++begin;
  while (end > begin && IsBlank(line.text[end - 1])) --end;
  line.keyBegin = begin;
  line.keyEnd = end;
  return line;
}

std::string MemIniFile::FoldCase(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = FoldAscii(c);
  return folded;
}

void MemIniFile::Index(std::size_t section) { byName_.emplace(FoldCase(sections_[section].name), section); }

void MemIniFile::Reindex() {
  byName_.clear();
  byName_.reserve(sections_.size());
  for (std::size_t i = 0; i < sections_.size(); ++i) Index(i);
}

const MemIniFile::Section* MemIniFile::Find(std::string_view name) const {
  const auto found = byName_.find(FoldCase(name));
  return found == byName_.end() ? nullptr : &sections_[found->second];
}

MemIniFile::Section* MemIniFile::Find(std::string_view name) {
  return const_cast<Section*>(static_cast<const MemIniFile*>(this)->Find(name));
}

const MemIniFile::Line* MemIniFile::FindKey(const Section& section, std::string_view key) const {
  const std::string_view wanted = TrimBlanks(key);
  for (const Line& line : section.lines) {
    if (line.keyEnd == std::string::npos) continue;
    if (EqualIgnoringAsciiCase(std::string_view(line.text).substr(line.keyBegin, line.keyEnd - line.keyBegin), wanted))
      return &line;
  }
  return nullptr;
}

void MemIniFile::ReadSections(std::vector<std::string>& names) const {
  names.clear();
  names.reserve(sections_.size());
  for (const auto& section : sections_) names.push_back(section.name);
}

std::string MemIniFile::ReadString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue) const {
  const Section* found = Find(section);
  const Line* line = found ? FindKey(*found, key) : nullptr;
  if (!line) return std::string(defaultValue);
  const std::string_view text(line->text);
  return std::string(TrimBlanks(text.substr(text.find('=') + 1)));
}

void MemIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  Section* target = Find(section);
  if (!target) {
    sections_.push_back(Section{"[" + std::string(section) + "]", std::string(section), {}});
    Index(sections_.size() - 1);
    target = &sections_.back();
  }
  std::string text;
  text.reserve(key.size() + 1 + value.size());
  text.append(key).append(1, '=').append(value);
  if (const Line* existing = FindKey(*target, key)) {
    *const_cast<Line*>(existing) = MakeLine(std::move(text));
  } else {
    target->lines.push_back(MakeLine(std::move(text)));
  }
}

void MemIniFile::EraseSection(std::string_view section) {
  const auto found = byName_.find(FoldCase(section));
  if (found == byName_.end()) return;
  sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(found->second));
  Reindex();
}

std::string MemIniFile::Text() const {
  std::size_t size = byteOrderMark_.size();
  for (const auto& line : preamble_) size += line.size() + kLineEnd.size();
  for (const auto& section : sections_) {
    size += section.header.size() + 2 * kLineEnd.size();
    for (const auto& line : section.lines) size += line.text.size() + kLineEnd.size();
  }
  std::string text;
  text.reserve(size);
  text.append(byteOrderMark_);
  for (const auto& line : preamble_) text.append(line).append(kLineEnd);
  for (const auto& section : sections_) {
    text.append(section.header).append(kLineEnd);
    for (const auto& line : section.lines) text.append(line.text).append(kLineEnd);
    text.append(kLineEnd);
  }
  return text;
}
