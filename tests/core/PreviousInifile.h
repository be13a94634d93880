#pragma once
// The area store as it was before one parse was shared by an operation's
// steps: each call loads scenery.cfg anew and writes it back whole. The
// oracle of the differential test; not used by the programs.
#include "Inifile.h"

namespace previous {

bool CheckRegistered(S_DATA* data, TStoreAccess& access);
bool DeleteAreas(S_DATA* data, bool backup, TStoreAccess& access);
bool AddAreas(S_DATA* data, TStoreAccess& access);
bool BackupConfig(const std::string& path, TStoreAccess& access);

}  // namespace previous
