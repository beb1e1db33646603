// Backup and Restore (File items B and R with saving on): the open model's
// file copied to the backup directory, and a backup brought back into the
// data directory. The backup directory is the switch "B", else a directory
// BACKUP beside the data directory (on a drive's root, BACKUP there), made
// when a backup first needs it.
#pragma once

#include <string>

namespace pn {

// The backup directory as its switch or its default names it.
std::string BackupDirectoryName();

// Copies the file the open model came from (as last saved) into the backup
// directory, replacing an older backup of it; says on the prompt line where it
// went, or in a box why not.
void BackupModel();

// Lists the backups as the picker lists models and copies the chosen one into
// the data directory, asking before it replaces a model file there (and
// saying when that is the open model with unsaved changes). A restored open
// model is loaded again, so what is on the screen is what is in the file.
void RestoreModel();

}  // namespace pn
