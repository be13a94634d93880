#pragma once
// The scenery catalogue's row type and the work records that pass between the
// register and remove operations and the area store.
#include <cstdint>
#include <string>

// One of the add-on's scenery areas, as each edition's catalogue lists it.
struct SceneryRow {
  char Title[64];   // the title under which the simulator lists the area
  char Local[260];  // its folder below the add-on's folder; the .bgl files lie in Local\Scenery
};

// The work record of one catalogue row; entry i belongs to row i.
struct A_DATA {
  std::uint8_t Add = 0;         // registration: files present, then "append an area"
  std::uint8_t Delete = 0;      // remove this row's area
  std::uint8_t Registered = 0;  // scenery.cfg holds an area with this Local
  std::string Title;
  std::string Local;  // the folder as the simulator is to find it; the match key
  std::string Active;
};

// One batch for the area store.
struct S_DATA {
  std::string ConfigFile;  // full path of scenery.cfg
  std::int32_t Count = 0;
  A_DATA* Entries = nullptr;  // not owned
};
