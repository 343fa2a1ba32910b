// Connects the document life cycle of the project data object to the project
// file operations of this library. The program calls it once at start-up,
// before any document is opened.
#pragma once

namespace projectfile {

void InstallDocumentServices();

} // namespace projectfile
