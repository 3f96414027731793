/*
 * Starts the window's data empty and, at its end, releases the project before emptying a
 * visualizer, if one was set.
 */
#include "app/MainWindowData.h"

#include "project/engine/OrvaneSystem.h"
#include "project/project/OrvaneProject.h"
#include "visualizer/OrvaneVisualizer.h"

MainWindowData::MainWindowData() = default;

MainWindowData::~MainWindowData()
{
    project.reset();
    if (visualizer)
        visualizer->clear("");
}
