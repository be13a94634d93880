#pragma once
// The FS2002 edition's facility data: which text files the vendor's installer
// gets for the chosen airports, and where the simulator's facility file and
// its two backups lie.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "FacilityTexts.h"

// Rows of the file tables: the ten airports of the selection dialog in its
// item order, then RJCJ, which has no item of its own and goes with RJCC.
constexpr std::size_t kFacilityRows = 11;
constexpr std::size_t kAirportItems = 10;
constexpr std::size_t kRjccItem = 2;
constexpr std::size_t kRjcjRow = 10;

// One file name per row, relative to the program's folder.
using FacilityFileTable = std::array<const char*, kFacilityRows>;

// One flag per row, 0 or 1, as the airport dialog leaves them.
using FacilityChoice = unsigned char[kFacilityRows];

// The row flags for the dialog's ten items: each item sets its own row, and
// RJCC's item also sets RJCJ's row.
void FacilityChoiceFromItems(const std::array<bool, kAirportItems>& checked, FacilityChoice& selected);

// The installer's parameters: the names of the chosen rows in row order, one
// space between two names. Empty when no row is chosen.
std::string FacilityParameters(const FacilityFileTable& files, const FacilityChoice& selected);

// The simulator's facility file and its backups, for one simulator folder.
struct FacilityPaths {
  std::string afdFile;  // ...\Scenedb\AFDFILES\scenery\japanafd.bgl
  std::string orgFile;  // first backup, written only while absent
  std::string bakFile;  // backup of every run

  // All three fit a MAX_PATH buffer. The backups are the longest: 41
  // characters beyond the folder, so a folder of 218 is the most that fits.
  bool Fit() const;
};

// The paths for the folder field's text, its trailing backslashes trimmed
// first (CopyPathTrim).
FacilityPaths FacilityPathsFor(std::string_view folderField);

// What tells register and restore apart.
struct FacilityOperation {
  const Bilingual& verb;
  const FacilityFileTable& files;
  const FacilityMessages& messages;
};
