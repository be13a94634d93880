#pragma once
// The FS2002 edition's scenery areas and the work records for them.
#include "Scenery.h"

namespace fs2002 {

constexpr int kSceneryRows = 15;
extern const SceneryRow SceneryCatalog[kSceneryRows];
extern A_DATA AData[kSceneryRows];
extern S_DATA SData;
// The catalogue, the records and the removal questions, as the operations take them.
extern const TSceneryEdition SceneryEdition;

}  // namespace fs2002
