#pragma once
// Messages of adding and removing the traffic file (FS2004 edition). Each box
// carries the standard caption of its kind; "%s" is the target path.
#include "Texts.h"

namespace texts {

// Adding.
extern const Bilingual kTrafficAddQuestion;         // question
extern const Bilingual kTrafficNotInstalled;        // warning
extern const Bilingual kTrafficOverwriteReadOnly;   // question, "%s"
extern const Bilingual kTrafficAddDeclined;         // warning
extern const Bilingual kTrafficCopyFailed;          // error
extern const Bilingual kTrafficAdded;               // completion

// Removing.
extern const Bilingual kTrafficRemoveQuestion;      // question
extern const Bilingual kTrafficDeleteReadOnly;      // question, "%s"
extern const Bilingual kTrafficRemoveDeclined;      // warning
extern const Bilingual kTrafficRemoved;             // completion
// The file was there and still is after the deletion: reported, not
// passed off as removed.
extern const Bilingual kTrafficDeleteFailed;        // error, "%s"

}  // namespace texts
