#include "fs2002/SceneryCatalog.h"

#include "SceneryTexts.h"

namespace fs2002 {

// Row order matters: areas are appended in it and the questions name rows by index.
const SceneryRow SceneryCatalog[kSceneryRows] = {
    {"Mirtaval - Dovrel3 Coast for FS2002", "Addon Scenery\\Mirtaval\\Dv3_Coast2"},
    {"Mirtaval - Dovrel4 Terrain", "Addon Scenery\\Mirtaval\\Dv4_Terrain"},
    {"Mirtaval - RJFS", "Addon Scenery\\Mirtaval\\RJFS"},
    {"Mirtaval - RJOS", "Addon Scenery\\Mirtaval\\RJOS"},
    {"Mirtaval - RJOB", "Addon Scenery\\Mirtaval\\RJOB"},
    {"Mirtaval - RJNT", "Addon Scenery\\Mirtaval\\RJNT"},
    {"Mirtaval - RJCO", "Addon Scenery\\Mirtaval\\RJCO"},
    {"Mirtaval - RJCB", "Addon Scenery\\Mirtaval\\RJCB"},
    {"Mirtaval - RJCK", "Addon Scenery\\Mirtaval\\RJCK"},
    {"Mirtaval - RJCC", "Addon Scenery\\Mirtaval\\RJCC"},
    {"Mirtaval - RJBE", "Addon Scenery\\Mirtaval\\RJBE"},
    {"Mirtaval - RJGG", "Addon Scenery\\Mirtaval\\RJGG"},
    {"Mirtaval - Dovrel3 Akashi", "Addon Scenery\\Mirtaval\\Dv3_Akashi"},
    {"Mirtaval - Dovrel4 Naruto", "Addon Scenery\\Mirtaval\\Dv4_Naruto"},
    {"Mirtaval - Dovrel4 Car", "Addon Scenery\\Mirtaval\\Dv4_Cars"},
};

A_DATA AData[kSceneryRows];
S_DATA SData;

namespace {
// The coast area (and Akashi with it) may still serve the previous product.
const KeepQuestion kKeepQuestions[] = {
    {0, true, 12, &texts::kKeepCoastFs2002},
};
}  // namespace

const TSceneryEdition SceneryEdition{SceneryCatalog, kSceneryRows, AData, &SData, kKeepQuestions,
                                     static_cast<int>(sizeof kKeepQuestions / sizeof kKeepQuestions[0]), false,
                                     kFs2002Program};

}  // namespace fs2002
