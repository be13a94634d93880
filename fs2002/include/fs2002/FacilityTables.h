#pragma once
// The FS2002 edition's facility-data tables: the text files the vendor's
// installer gets for each row, and what tells register and restore apart.
#include "FacilityData.h"

extern const FacilityFileTable AfdNewFiles;  // register: New\ beside the program
extern const FacilityFileTable AfdOrgFiles;  // restore: Org\ beside the program

extern const FacilityOperation kFacilityRegister;
extern const FacilityOperation kFacilityRestore;
