#include "FacilityData.h"

#include "PathText.h"

const FacilityFileTable AfdNewFiles{
    "New\\AFCAD1_RJGG.TXT", "New\\AFCAD1_RJBE.TXT", "New\\AFCAD1_RJCC.TXT", "New\\AFCAD1_RJCK.TXT",
    "New\\AFCAD1_RJCB.TXT", "New\\AFCAD1_RJCO.TXT", "New\\AFCAD1_RJNT.TXT", "New\\AFCAD1_RJOB.TXT",
    "New\\AFCAD1_RJOS.TXT", "New\\AFCAD1_RJFS.TXT", "New\\AFCAD1_RJCJ.TXT",
};

const FacilityFileTable AfdOrgFiles{
    "Org\\RJGG.TXT", "Org\\RJBE.TXT", "Org\\RJCC.TXT", "Org\\RJCK.TXT", "Org\\RJCB.TXT", "Org\\RJCO.TXT",
    "Org\\RJNT.TXT", "Org\\RJOB.TXT", "Org\\RJOS.TXT", "Org\\RJFS.TXT", "Org\\RJCJ.TXT",
};

const FacilityOperation kFacilityRegister{texts::kFacilityRegisterVerb, AfdNewFiles, texts::kFacilityRegister};
const FacilityOperation kFacilityRestore{texts::kFacilityRestoreVerb, AfdOrgFiles, texts::kFacilityRestore};

void FacilityChoiceFromItems(const std::array<bool, kAirportItems>& checked, FacilityChoice& selected) {
  for (std::size_t item = 0; item < kAirportItems; ++item) selected[item] = checked[item] ? 1 : 0;
  selected[kRjcjRow] = checked[kRjccItem] ? 1 : 0;
}

std::string FacilityParameters(const FacilityFileTable& files, const FacilityChoice& selected) {
  std::string parameters;
  for (std::size_t row = 0; row < kFacilityRows; ++row) {
    if (!selected[row]) continue;
    if (!parameters.empty()) parameters += ' ';
    parameters += files[row];
  }
  return parameters;
}

bool FacilityPaths::Fit() const { return FitsInPath(afdFile) && FitsInPath(orgFile) && FitsInPath(bakFile); }

FacilityPaths FacilityPathsFor(std::string_view folderField) {
  const std::string folder = CopyPathTrim(folderField);
  const std::string scenery = JoinPath(folder, "Scenedb\\AFDFILES\\scenery");
  return {JoinPath(scenery, "japanafd.bgl"), JoinPath(scenery, "japanafd.MV_ORG"),
          JoinPath(scenery, "japanafd.MV_BAK")};
}
