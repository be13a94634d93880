#pragma once
// The texts of the FS2002 edition's facility-data actions, register and restore.
#include "Texts.h"

// The boxes of one facility-data action, in the order they can appear.
struct FacilityMessages {
  Bilingual question;     // Yes lets the action go on
  Bilingual noData;       // warning: no airport was chosen
  Bilingual notFound;     // error: no japanafd.bgl in the simulator folder
  Bilingual backupError;  // error: the first backup could not be written
  Bilingual startError;   // error: the installer did not start
  Bilingual completion;   // the installer started
};

namespace texts {

// The verb the airport dialog puts into its prompt.
extern const Bilingual kFacilityRegisterVerb;
extern const Bilingual kFacilityRestoreVerb;

extern const FacilityMessages kFacilityRegister;
extern const FacilityMessages kFacilityRestore;

// The completion box of these actions pairs "確認" with "Completed", unlike
// the standard completion caption.
extern const Bilingual kFacilityCompletionCaption;

}  // namespace texts
