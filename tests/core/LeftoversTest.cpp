// A run killed in the middle of a write leaves the temporary file beside its
// target, read-only when the copy's source was. The next action that writes
// that target removes it first, whatever its attributes, and runs to its end.
#include "Leftovers.h"

#include <gtest/gtest.h>

#include <string>

#include "FacilityAction.h"
#include "MemoryFiles.h"
#include "SceneryActions.h"
#include "TrafficFile.h"
#include "fs2002/FacilityTables.h"
#include "fs2002/SceneryCatalog.h"
#include "fs2004/SceneryCatalog.h"

namespace {

enum class Action { RegisterScenery2, RegisterScenery4, DeleteScenery4, AddTraffic, RemoveTraffic, RegisterFacility,
                    RestoreFacility };

struct LeftoverCase {
  const char* name;
  Action action;
  const char* leftover;
};

std::ostream& operator<<(std::ostream& out, const LeftoverCase& c) { return out << c.name; }

// The scenery actions here leave scenery.cfg as it is, so that no rewrite
// takes its temporary file along by chance.
const LeftoverCase kCases[] = {
    {"SceneryCfgByRegistration", Action::RegisterScenery2, "C:\\FS\\scenery.~~~"},
    {"BackupsByRegistration", Action::RegisterScenery2, "C:\\FS\\scenery.~~~~~~"},
    {"SceneryCfgByRemoval", Action::DeleteScenery4, "C:\\FS\\scenery.~~~"},
    {"BackupsByRemoval", Action::DeleteScenery4, "C:\\FS\\scenery.~~~~~~"},
    {"NewSceneryCfgByRegistration", Action::RegisterScenery4, "C:\\FS\\NewScenery.~~~"},
    {"NewSceneryCfgByRemoval", Action::DeleteScenery4, "C:\\FS\\NewScenery.~~~"},
    {"TrafficFileByAdding", Action::AddTraffic, "C:\\FS\\Scenery\\World\\scenery\\Traffic_Harvo4.~~~"},
    {"TrafficFileByRemoving", Action::RemoveTraffic, "C:\\FS\\Scenery\\World\\scenery\\Traffic_Harvo4.~~~"},
    {"FacilityBackupsByRegistration", Action::RegisterFacility, "C:\\FS\\Scenedb\\AFDFILES\\scenery\\japanafd.~~~~~~"},
    {"FacilityBackupsByRestoring", Action::RestoreFacility, "C:\\FS\\Scenedb\\AFDFILES\\scenery\\japanafd.~~~~~~"},
};

const std::string kRjgg = "D:\\Addon\\Addon Scenery\\Mirtaval\\RJGG";

bool RunAction(Action action, MemoryFiles& files, ScriptedMessages& messages) {
  TSceneryMachine scenery{files, messages, nullptr, [] { return false; }};
  TTrafficMachine traffic{files, messages, [] { return true; }};
  TFacilityMachine facility{files, messages, [](const std::string&) { return true; }};
  const TSceneryFolders folders{"C:\\FS", "D:\\Addon"};
  switch (action) {
    case Action::RegisterScenery2: return RegisterSceneryAction(fs2002::SceneryEdition, scenery, folders);
    case Action::RegisterScenery4: return RegisterSceneryAction(fs2004::SceneryEdition, scenery, folders);
    case Action::DeleteScenery4: return DeleteSceneryAction(fs2004::SceneryEdition, scenery, folders);
    case Action::AddTraffic: return AddTrafficFile(traffic, "C:\\FS");
    case Action::RemoveTraffic: return RemoveTrafficFile(traffic, "C:\\FS");
    case Action::RegisterFacility:
    case Action::RestoreFacility: {
      const FacilityOperation& operation = action == Action::RegisterFacility ? kFacilityRegister : kFacilityRestore;
      AFD_DATA data{};
      PrepareAirportChoice(operation, false, data);
      data.Selected[0] = 1;
      return RunFacilityAction(operation, facility, "C:\\FS", data);
    }
  }
  return false;
}

class LeftoverOfAKilledRun : public ::testing::TestWithParam<LeftoverCase> {};

TEST_P(LeftoverOfAKilledRun, IsRemovedByTheNextActionThatWritesItsTarget) {
  const LeftoverCase& c = GetParam();
  for (const bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly ? "read-only" : "plain");
    for (auto& entry : fs2002::AData) entry = A_DATA{};
    for (auto& entry : fs2004::AData) entry = A_DATA{};
    MemoryFiles files;
    // The add-on's RJGG present, and registered for a registration, which then
    // changes nothing; a removal finds none of the add-on's areas.
    const bool removal = c.action == Action::DeleteScenery4;
    files.Put("C:\\FS\\scenery.cfg", removal ? std::string("[General]\r\nTitle=World\r\n\r\n")
                                          : "[Area.001]\r\nTitle=Mirtaval - RJGG\r\nLocal=" + kRjgg +
                                                "\r\nLayer=1\r\nActive=TRUE\r\n\r\n");
    files.Put(kRjgg + "\\Scenery\\rjgg.bgl", "BGL");
    files.Put(kTrafficSource, "traffic");
    files.Put("C:\\FS\\Scenery\\World\\scenery\\Traffic_Harvo4.bgl", "traffic in place");
    files.Put("C:\\FS\\Scenedb\\AFDFILES\\scenery\\japanafd.bgl", "facility file");
    files.Put(c.leftover, "half of something", readOnly);
    ScriptedMessages messages;
    EXPECT_TRUE(RunAction(c.action, files, messages));
    EXPECT_FALSE(files.Has(c.leftover));
    EXPECT_EQ(files.Count("Replace"), 0) << "a rewrite would take the leftover along by chance";
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, LeftoverOfAKilledRun, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two targets that differ only in their extension share one temporary file:
// it is removed once, and the attribute cleared only when it must be.
TEST(RemoveLeftoversOf, ClearsTheAttributeOnlyOfAFileItCouldNotRemove) {
  MemoryFiles files;
  files.Put("C:\\FS\\scenery.~~~~~~", "x", true);
  files.Put("C:\\FS\\scenery.~~~", "y");
  RemoveLeftoversOf(files, {"C:\\FS\\scenery.cfg", "C:\\FS\\scenery.MV_BAK", "C:\\FS\\scenery.MV_ORG"});
  EXPECT_EQ(files.calls, (std::vector<std::string>{"Remove C:\\FS\\scenery.~~~", "Remove C:\\FS\\scenery.~~~~~~",
                                                    "SetArchiveOnly C:\\FS\\scenery.~~~~~~",
                                                    "Remove C:\\FS\\scenery.~~~~~~"}));
  EXPECT_FALSE(files.Has("C:\\FS\\scenery.~~~~~~"));
  EXPECT_FALSE(files.Has("C:\\FS\\scenery.~~~"));
}

}  // namespace
