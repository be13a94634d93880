#pragma once
// The facility-data actions of the FS2002 edition, register and restore: the
// airport dialog, the question, the backups of japanafd.bgl and the start of
// the vendor's installer, each outcome reported in a box. The caller holds the
// main window busy around it.
#include "FacilityData.h"
#include "toolkit/Controls.h"

void RunFacilityAction(const FacilityOperation& operation, const TEdit& folderField);
