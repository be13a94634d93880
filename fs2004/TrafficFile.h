#pragma once
// Adding and removing the add-on's AI traffic file in the simulator's world
// scenery folder. Each runs inside the caller's busy state, asks first, and
// reports its outcome in a message box.
class TEdit;

// Copies Traffic\Traffic_Harvo4.bgl (beside the program) into the simulator
// folder named by the field; needs Just Flight Traffic 2005.
void AddTrafficFile(const TEdit& simulatorFolderField);
// Deletes it from there again.
void RemoveTrafficFile(const TEdit& simulatorFolderField);
