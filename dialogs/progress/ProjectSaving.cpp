/*
 * Runs a project save under the progress dialog and builds the message for a save that failed. The
 * reason is held by the project and not by the result, so callers ask for it after the save has
 * returned false.
 */
#include "dialogs/progress/ProjectSaving.h"

#include "dialogs/progress/BackgroundWork.h"
#include "project/project/OrvaneProject.h"

#include <QCoreApplication>

bool saveShowingProgress(QWidget* parent, OrvaneProject& project, const std::string& file)
{
    return runShowingProgress(
        parent, QCoreApplication::translate("ProjectSaving", "Saving the project ..."),
        [&] { return project.save(file); }, [&] { return project.saveProgress(); });
}

QString saveFailureText(OrvaneProject& project, const std::string& file)
{
    return withSaveFailure(project,
                           QCoreApplication::translate("ProjectSaving", "Failed to save the project file \"%1\".")
                               .arg(QString::fromLocal8Bit(project.fileToSave(file).c_str())));
}

QString withSaveFailure(OrvaneProject& project, QString text)
{
    // An empty reason adds no line, and the text comes back as it was given.
    const std::string why = project.saveFailure();
    if (!why.empty())
        text += "\n" + QString::fromStdString(why);
    return text;
}
