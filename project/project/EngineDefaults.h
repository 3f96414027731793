#pragma once
// The engine settings a run starts with when the project file has none.

#include <string>
#include <utility>
#include <vector>

namespace Tarnel {
class Config;
}

using EngineDefault = std::pair<std::string, std::string>;

// The mosaic cache a project gets when its file names none: it follows the
// project folder wherever the project is moved or copied.
std::string defaultCacheFolder(const std::string& projectFolder);

// In insertion order. "Tessara.Coordinate" follows the process-wide
// "MainWindow.Coordinate", so the mosaic uses the same offset as the map view.
std::vector<EngineDefault> engineDefaults(bool online, const std::string& projectFolder);

// The default of one numeric engine setting, the value a run uses when the
// project file has none; 0 for a name without a numeric default. The option
// rows start from it, so what they show is what the run gets.
double engineDefaultNumber(const std::string& name);

// Inserts each default where the store has no text of that name yet.
void insertEngineDefaults(Tarnel::Config& store, bool online, const std::string& projectFolder);
