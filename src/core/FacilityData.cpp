/*
 * Turns the airport dialog's items into row flags and the installer's parameter text. It also
 * builds the facility file's backup paths under a simulator folder.
 */
#include "FacilityData.h"

#include "PathText.h"

void FacilityChoiceFromItems(const std::array<bool, kAirportItems>& checked, FacilityChoice& selected) {
  for (std::size_t item = 0; item < kAirportItems; ++item) selected[item] = checked[item] ? 1 : 0;
  // For example, checking item 2 (RJCC) sets row 2 and also row 10 (RJCJ).
  selected[kRjcjRow] = checked[kRjccItem] ? 1 : 0;
}

std::string FacilityParameters(const FacilityFileTable& files, const FacilityChoice& selected) {
  std::string parameters;
  for (std::size_t row = 0; row < kFacilityRows; ++row) {
    if (!selected[row]) continue;
    // The separator is added only before a second or later name, so a single choice gives just its
    // file name with no spaces.
    if (!parameters.empty()) parameters += ' ';
    parameters += files[row];
  }
  return parameters;
}

bool FacilityPaths::Fit() const { return FitsInPath(afdFile) && FitsInPath(orgFile) && FitsInPath(bakFile); }

FacilityPaths FacilityPathsFor(std::string_view folderField) {
  const std::string folder = CopyPathTrim(folderField);
  // The folder is trimmed first, so a field ending in backslashes still yields one separator
  // before Scenedb.
  const std::string scenery = JoinPath(folder, "Scenedb\\AFDFILES\\scenery");
  return {JoinPath(scenery, "japanafd.bgl"), JoinPath(scenery, "japanafd.MV_ORG"),
          JoinPath(scenery, "japanafd.MV_BAK")};
}
