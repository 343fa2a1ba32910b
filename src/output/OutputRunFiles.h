// The temporary files of one output run (the working copy of the template
// and the pictures, "PIC…"): kept in a folder of their own below the
// working folder and under a registry key of their own, so that a run
// takes over and deletes only what an earlier output run left behind, never
// another part's files, and never a folder.
#pragma once

#include <QString>

class clsRegistry;
class clsTemporaryFiles;

namespace OutputRunFiles {

// The output runs' folder, "ZelOutput/" in the working folder
// (modPublic::CheckedTempFolder), looked at each time it is asked for: made
// for the user alone (0700), or narrowed to that when an earlier version
// left it open to others; "" when no folder only the user can list can be
// had (the reason in GetLastError). Every work file of an output run is made
// there.
QString Folder();
// Confines the set to the output runs' folder and key, then Init. Raises an
// error naming the folder when there is none.
void Init(clsTemporaryFiles &files, clsRegistry *registry);

} // namespace OutputRunFiles
