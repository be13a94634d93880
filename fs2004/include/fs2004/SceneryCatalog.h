#pragma once
// The FS2004 edition's scenery areas and the work records for them.
#include "Scenery.h"

namespace fs2004 {

constexpr int kSceneryRows = 16;
extern const SceneryRow SceneryCatalog[kSceneryRows];
extern A_DATA AData[kSceneryRows];
extern S_DATA SData;
// The catalogue, the records and the removal questions, as the operations take them.
extern const TSceneryEdition SceneryEdition;

}  // namespace fs2004
