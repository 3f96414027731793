#pragma once
// The new-project wizard. It fills one new, empty project: page 0 names it
// and makes its folder, page 1 loads its images (or page 4 takes a live
// source), page 2 settles the camera, page 5 sets the mapping options.
// Finish saves the project file and only then sets "ProjectFile"; the
// caller runs the wizard modally, ignores the result code (Finish and
// Cancel give the same) and opens the file when the project has one.

#include "framework/core/SPtr.h"

#include <QString>
#include <QStringList>
#include <QWizard>

class OrvaneProject;

class NewWidzard : public QWizard {
    Q_OBJECT
public:
    enum PageId { NamePage = 0, ImagePage = 1, CameraPage = 2, VideoPage = 3, NetworkPage = 4, OptionsPage = 5 };

    // With image files, the image page loads them at once and is the start
    // page; otherwise the wizard starts on the naming page.
    NewWidzard(QWidget* parent, const QStringList& imageFiles);
    ~NewWidzard() override;

    // Finish: writes the option page's values into the project and saves
    // it under a progress dialog; a failed save is shown in a box naming the
    // file and the reason, and the wizard stays open.
    void accept() override;

    // "<folder>/<name>.orv", the file Finish writes.
    QString projectFile() const;
    // True when the project file may be written there: no file exists, or
    // the user has agreed to replace it (asked once per file; the answer
    // defaults to No).
    bool mayWriteProjectFile(const QString& file);

    // The project being made; the pages write into it.
    SPtr<OrvaneProject> project;

public slots:
    // The Help button: "MainWindow Help".
    void showHelp();

private:
    QString replaceConfirmed_;
};
