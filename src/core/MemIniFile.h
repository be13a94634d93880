#pragma once
// An INI file held in memory, for scenery.cfg: loaded whole, changed, written
// back whole. Everything it is not asked to change comes back as it was: text
// before the first section, comments, unknown keys, blank lines inside a
// section, the bytes of every line. Only line ends become CR LF and each
// section ends with exactly one empty line, so a second write-back gives the
// same bytes as the first.
//
// Bytes are bytes: nothing is re-encoded. Section and key names compare
// without regard to ASCII case (byte by byte, so a Shift-JIS second byte is
// folded only when it is an ASCII letter); of two equal names the first in
// the file is the one read, written or erased.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class MemIniFile {
 public:
  MemIniFile() = default;
  explicit MemIniFile(std::string_view bytes);

  // All section names in file order (added ones included); the list is emptied first.
  void ReadSections(std::vector<std::string>& names) const;
  // The value of the first line of the key in the first section of that name,
  // blanks around it removed; the default when section or key is missing.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
  // Replaces the key's first line in its place, else appends "key=value" at
  // the end of the section; a missing section is appended to the file.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  // Removes the first section of that name with all its lines.
  void EraseSection(std::string_view section);

  // The file as write-back produces it.
  std::string Text() const;

 private:
  struct Line {
    std::string text;
    // The key name's span in text (blanks trimmed); keyEnd == npos: no key.
    std::size_t keyBegin = 0;
    std::size_t keyEnd = std::string::npos;
  };
  struct Section {
    std::string header;  // the header line as it was read, "[name]" for new ones
    std::string name;
    std::vector<Line> lines;  // trailing blank lines dropped: write-back adds one
  };

  static Line MakeLine(std::string text);
  static std::string FoldCase(std::string_view text);
  const Section* Find(std::string_view name) const;
  Section* Find(std::string_view name);
  const Line* FindKey(const Section& section, std::string_view key) const;
  void Index(std::size_t section);
  void Reindex();

  std::string byteOrderMark_;
  std::vector<std::string> preamble_;
  std::vector<Section> sections_;
  std::unordered_map<std::string, std::size_t> byName_;  // folded name -> first section
};
