#include "dialogs/progress/ProjectOpening.h"

#include "dialogs/progress/BackgroundWork.h"
#include "project/project/OrvaneProject.h"

#include <QCoreApplication>

bool openShowingProgress(QWidget* parent, OrvaneProject& project, const std::string& file,
                         const std::function<void()>& then, bool& cancelled)
{
    cancelled = false;
    return runShowingProgress(
        parent,
        QCoreApplication::translate("ProjectOpening", "Opening the project %1 ...")
            .arg(QString::fromLocal8Bit(file.c_str())),
        [&] {
            if (!project.open(file))
                return false;
            if (then)
                then();
            return true;
        },
        [&] { return project.openProgress(); },
        [&] {
            cancelled = true;
            project.cancelOpen();
        });
}
