#pragma once
// Whether this process holds a folder for itself alone (KMiscTools::holdFolder), so that a
// second game started on the same preferences folder can be told the first is running.

enum class KFolderHold {
    Held,   // this process holds it now
    InUse,  // another holder has it: another process, or another hold in this one
    Failed, // it cannot be opened as a folder, or its file system locks nothing
};
