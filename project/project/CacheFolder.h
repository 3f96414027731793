#pragma once
// The engine's mosaic cache is emptied whenever a project opens, so a run
// never paints tiles left over from an earlier one.

#include <QString>

// Deletes the folder's files and sub-folders, then the folder itself.
// Hidden entries are kept (and keep the folder); symbolic links are removed
// as links, never followed. False for an empty path or when the folder stays.
bool removeFolder(const QString& folder);

// Empties (or creates) the cache folder named by `cacheFolder`, a relative
// value taken from the project folder. Its contents are deleted only when it
// lies strictly below the project folder, so a mistyped value cannot wipe
// the project or anything outside it; elsewhere it is only created. An
// empty value touches nothing.
void resetCacheFolder(const QString& projectFolder, const QString& cacheFolder);
