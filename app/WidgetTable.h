#pragma once
// The process-wide table of widgets by name ("SideBar", "StatusLabel",
// "Terminal", "ToolBar", "WindowMenu"), through which commands and other
// libraries reach the window's widgets.

#include <QWidget>

#include <string>

void registerWidget(const std::string& name, QWidget* widget);

// Null when no widget is registered under the name.
QWidget* namedWidget(const std::string& name);
