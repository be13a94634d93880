#pragma once
// The scenery library's messages.
#include "Texts.h"

namespace texts {

extern const Bilingual kRegisterQuestion;
extern const Bilingual kRegisterCompleted;
extern const Bilingual kDeleteQuestion;
extern const Bilingual kDeleteCompleted;
extern const Bilingual kSceneryCfgMissing;
extern const Bilingual kSceneryCfgMissingCaption;
extern const Bilingual kNoSceneryToRegister;
extern const Bilingual kKeepCoastFs2002;
extern const Bilingual kKeepAfcad2;
extern const Bilingual kKeepCoastFs2004;
// "%s" is the full path of the read-only file.
extern const Bilingual kReadOnlyUpdate;

// When the store had to stop. "%s" in kLayerNotNumber is the area's section name.
extern const Bilingual kSceneryCfgUnreadable;
extern const Bilingual kSceneryCfgNotWritten;
extern const Bilingual kSceneryCfgMayBeDamaged;
extern const Bilingual kLayerNotNumber;
extern const Bilingual kLayerTooHigh;
extern const Bilingual kBackupNotMade;
// The file and its size follow, as "path (bytes)".
extern const Bilingual kSceneryCfgTooLarge;
// "%s" is the scenery folder that could not be looked into.
extern const Bilingual kSceneryFolderUnreadable;

}  // namespace texts
