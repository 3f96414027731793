// Puts the built-in visualizer into the visualizer table under "qglmap"
// while the library loads, before main runs.

#include "visualizer/VisualizerQGLMap.h"

#include <memory>

SPtr<OrvaneVisualizer> createVisualizerQGLMap()
{
    return std::make_shared<VisualizerQGLMap>();
}

namespace {

const bool registerVisualizerQGLMap = OrvaneVisualizer::registerCreator("qglmap", &createVisualizerQGLMap);

}  // namespace
