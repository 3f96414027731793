#pragma once
// Opening a dataset without stopping the GUI: the open runs on a thread of
// its own while the GUI thread keeps serving events.

#include "framework/core/SPtr.h"

#include <string>

class OrvaneDataset;
class QProgressDialog;

// Runs dataset->open(path) on a new thread and, every 10 ms, shows the
// dataset's rising progress (-1 to 0) in the dialog as 0 to 1000. Cancel
// cannot stop an open: the dialog then stays, frozen, until it has ended.
// Returns open's result after the thread has been joined.
bool openShowingProgress(const SPtr<OrvaneDataset>& dataset, const std::string& path, QProgressDialog& dialog);
