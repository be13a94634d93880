#include "fs2002/FacilityTables.h"

// Both tables list the airports in the same order, so one row index names the same airport for
// register and for restore.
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
