#pragma once
// The in-memory INI class as it was before write-back and loading were made
// faster: the oracle of the differential test, which runs the area store of
// that time beside today's over the same inputs. Not used by the programs.
//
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
//
// Libraries of ten thousand areas are loaded once per change, so loading
// copies nothing line by line: lines are spans of the loaded bytes until they
// are written, sections are found through a hash index, and an erased
// section is only marked.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace previous {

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
  static constexpr std::uint32_t kNoKey = UINT32_MAX;
  static constexpr std::uint32_t kNone = UINT32_MAX;

  // Bytes of the loaded file (store -1) or of a text written since (store i).
  struct Span {
    std::int32_t store = -1;
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
  };
  struct Line {
    Span text;
    std::uint32_t keyBegin = 0;      // the key name's place in text, blanks trimmed
    std::uint32_t keyEnd = kNoKey;   // kNoKey: a line without "="
  };
  struct Section {
    Span header;  // the header line as it was read, "[name]" for new ones
    Span name;
    std::uint32_t firstLine = 0;  // into lines_; trailing blank lines are not kept
    std::uint32_t lineCount = 0;
    bool erased = false;
  };

  std::string_view View(const Span& span) const;
  Span Keep(std::string text);
  Line MakeLine(Span text) const;
  std::string_view KeyOf(const Line& line) const;
  std::uint32_t Find(std::string_view name) const;  // section index or kNone
  Line* FindKey(const Section& section, std::string_view key);
  const Line* FindKey(const Section& section, std::string_view key) const;
  std::uint32_t AppendSection(std::string_view name);
  void InsertLine(std::uint32_t section, Line line);

  // The name index: open addressing over section numbers, first of a name wins.
  static std::uint64_t HashFolded(std::string_view name);
  void Index(std::uint32_t section);
  void Grow();
  std::uint32_t Slot(std::string_view name) const;  // the name's slot or its empty slot

  std::string source_;
  std::vector<std::string> kept_;  // texts written since loading
  std::string byteOrderMark_;
  std::vector<Line> preamble_;
  std::vector<Line> lines_;
  std::vector<Section> sections_;
  std::vector<std::uint32_t> slots_;  // section index + 1; 0 free
  std::size_t indexed_ = 0;
};

}  // namespace previous
