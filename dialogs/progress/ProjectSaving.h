#pragma once
// Saving a project writes a thumbnail per photo, which takes seconds for a
// survey of hundreds: it runs beside the event loop under a progress dialog.

#include <QString>

#include <string>

class OrvaneProject;
class QWidget;

// OrvaneProject::save(file) under a progress dialog; its result.
bool saveShowingProgress(QWidget* parent, OrvaneProject& project, const std::string& file);

// "Failed to save the project file "<file>"." and, on a line of its own,
// why (OrvaneProject::saveFailure), for a box after a failed save.
QString saveFailureText(OrvaneProject& project, const std::string& file);

// The text and, on a line of its own, why the last save failed
// (OrvaneProject::saveFailure), when the project says.
QString withSaveFailure(OrvaneProject& project, QString text);
