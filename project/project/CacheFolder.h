#pragma once
// The engine's mosaic cache is emptied whenever a project opens, so a run
// never paints tiles left over from an earlier one.

#include <QString>

// Deletes the folder's files and sub-folders, then the folder itself.
// Hidden entries are kept (and keep the folder); symbolic links are removed
// as links, never followed. False for an empty path or when the folder stays.
bool removeFolder(const QString& folder);

// The cache folder a project may use: `cacheFolder` (relative ones taken
// from the project folder) when it lies, links resolved, below the project
// folder; otherwise, which the log says, empty, and the engine keeps its
// tiles in the temporary folder. The value comes from a project file someone
// may have sent, and the open creates the folder and the engine writes there.
QString confinedCacheFolder(const QString& projectFolder, const QString& cacheFolder);

// Empties (or creates) the cache folder named by `cacheFolder`, a relative
// value taken from the project folder. A folder it creates gets a hidden
// marker file. Its contents are deleted only when it lies strictly below the
// project folder and carries that marker, so a value in a project someone
// sent ("Documents" beside a project in the home folder) cannot wipe anything
// the program did not make; any other folder is used as it is, which the log
// says. An empty value touches nothing.
void resetCacheFolder(const QString& projectFolder, const QString& cacheFolder);
