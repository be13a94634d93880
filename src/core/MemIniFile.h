#pragma once
// An INI file held in memory, for scenery.cfg: loaded whole, changed, written
// back whole. Everything it is not asked to change comes back as it was: text
// before the first section, comments, unknown keys, blank lines inside a
// section, the bytes of every line. Only line ends become CR LF and each
// section ends with exactly one empty line, so a second write-back gives the
// same bytes as the first.
//
// Bytes are bytes: nothing is re-encoded. Section and key names compare
// without regard to the case of ASCII letters (EqualIgnoringAsciiCase): a
// double-byte character of the system code page compares exactly, even when
// its second byte looks like a letter; of two equal names the first in the
// file is the one read, written or erased.
//
// A library may be megabytes of sections the store never looks into, so a
// load only finds the section headers: a read looks into a section's bytes
// where they lie, its lines are split when one of its keys is first
// written, lines are spans of the loaded bytes until they are written,
// sections are found through a hash index, and an erased section is only
// marked. Write-back copies each run of untouched bytes that already has
// the written form in one piece.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class MemIniFile {
 public:
  MemIniFile() = default;
  explicit MemIniFile(std::string_view bytes) : MemIniFile(std::string(bytes)) {}
  explicit MemIniFile(const char* bytes) : MemIniFile(std::string(bytes)) {}
  // Takes the bytes over instead of copying them.
  explicit MemIniFile(std::string&& bytes);

  // The bytes it was loaded from, as they were.
  std::string_view Source() const { return source_; }

  // All section names in file order (added ones included); the list is emptied first.
  void ReadSections(std::vector<std::string>& names) const;
  // Which section a name reaches (the first of that name); equal for two
  // names exactly when they reach the same section. SIZE_MAX when none does.
  std::size_t SectionId(std::string_view section) const;
  // Calls visit(name, SectionId(name)) for every section in file order, as
  // ReadSections lists them, without looking a name up.
  template <typename Visit>
  void ForEachSection(Visit visit) const {
    for (const auto& section : sections_)
      if (!section.erased) visit(View(section.name), static_cast<std::size_t>(section.first));
  }
  // The value of the first line of the key in the first section of that name,
  // blanks around it removed; the default when section or key is missing.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
  // The same for the section a SectionId names (the default for SIZE_MAX).
  std::string ReadStringAt(std::size_t sectionId, std::string_view key, std::string_view defaultValue) const;
  // Replaces the key's first line in its place, else appends "key=value" at
  // the end of the section; a missing section is appended to the file.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  // Removes the first section of that name with all its lines.
  void EraseSection(std::string_view section);

  // The file as write-back produces it.
  std::string Text() const;
  // The same bytes handed to `put` piece by piece, in order, without
  // building them whole; stops at the first piece `put` refuses (false then).
  using Put = std::function<bool(std::string_view)>;
  bool WriteTo(const Put& put) const;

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
    // The loaded lines below the header: from bodyBegin up to the end of the
    // last one that is not blank (keptEnd; trailing blank lines are dropped).
    std::uint32_t bodyBegin = 0;
    std::uint32_t keptEnd = 0;
    bool crLfOnly = true;  // every line end up to keptEnd is CR LF
    bool erased = false;
    std::uint32_t first = 0;  // the first section of its name: itself, or an earlier one
    // Its lines in split_ once it has been written; kNone until then. Kept
    // out of the section, so that the many never written stay small.
    std::uint32_t lines = kNone;
  };

  std::string_view View(const Span& span) const;
  Span Keep(std::string text);
  Line MakeLine(Span text) const;
  std::string_view KeyOf(const Line& line) const;
  std::uint32_t Find(std::string_view name) const;  // section index or kNone
  // The section's lines, split from the loaded bytes when it is first written.
  std::vector<Line>& LinesOf(Section& section);
  Line* FindKey(Section& section, std::string_view key);
  // Reads look into the loaded bytes of a section not yet written, unsplit.
  bool FindValue(const Section& section, std::string_view key, std::string_view& value) const;
  std::uint32_t AppendSection(std::string_view name);

  // The name index: open addressing over section numbers, first of a name wins.
  static std::uint64_t HashFolded(std::string_view name);
  void Index(std::uint32_t section);
  void Grow();
  std::uint32_t Slot(std::string_view name) const;  // the name's slot or its empty slot

  std::string source_;             // as loaded, a byte order mark included
  std::vector<std::string> kept_;  // texts written since loading
  std::size_t bodyStart_ = 0;      // past the byte order mark
  std::vector<Line> preamble_;
  std::vector<Section> sections_;
  std::vector<std::vector<Line>> split_;
  std::vector<std::uint32_t> slots_;  // section index + 1; 0 free
  std::size_t indexed_ = 0;
};
