#pragma once
// The work records a scenery.cfg fuzzer input asks for: one byte per entry
// picks its Local (an area's Local of the file by index, else a folder the
// file need not hold), 32 swaps the Local's ASCII case, 64 marks Delete, 128
// marks Add. Shared by the fuzzer and the store's differential test, so that
// both read the seed files alike.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "SceneryRecords.h"

// Folders a file need not hold: the add-on's own kind, one that is empty and
// one that climbs out of the simulator folder.
inline const char* const kFuzzFreshFolders[] = {"Addon Scenery\\Mirtaval\\RJGG", "Addon Scenery\\Mirtaval\\AFCAD2", "",
                                                "..\\Addon\\Addon Scenery\\Mirtaval\\RJOS"};

// `folders`: the Locals of the file's areas, in file order.
inline std::vector<A_DATA> FuzzEntries(const std::uint8_t* picks, std::size_t count,
                                       const std::vector<std::string>& folders) {
  std::vector<A_DATA> entries;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t pick = picks[i];
    const std::size_t index = pick & 0x1F;
    A_DATA entry;
    entry.Local = index < folders.size() ? folders[index]
                                         : kFuzzFreshFolders[index % std::size(kFuzzFreshFolders)];
    if (pick & 0x20)
      for (char& c : entry.Local)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) c = static_cast<char>(c ^ 0x20);
    entry.Title = "Title " + std::to_string(i + 1);
    entry.Active = "TRUE";
    entry.Delete = (pick & 0x40) != 0;
    entry.Add = (pick & 0x80) != 0;
    entries.push_back(entry);
  }
  return entries;
}
