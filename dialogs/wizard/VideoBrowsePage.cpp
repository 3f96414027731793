/*
 * Offers one button that opens a file dialog and keeps the chosen path in videoFile. It derives
 * from QWizardPage directly and so has no access to the project.
 */
#include "dialogs/wizard/VideoBrowsePage.h"

#include "dialogs/wizard/NewWidzard.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

VideoBrowsePage::VideoBrowsePage(QWidget* parent)
    : QWizardPage(parent)
{
    setTitle(tr("Add Video"));
    auto* layout = new QVBoxLayout(this);
    auto* open = new QPushButton(tr("Open"), this);
    layout->addWidget(open);
    connect(open, &QPushButton::clicked, this, &VideoBrowsePage::selectVideoFile);
}

VideoBrowsePage::~VideoBrowsePage() = default;

int VideoBrowsePage::nextId() const
{
    // Without this override QWizard would go on to the next higher id, the network page.
    return NewWidzard::OptionsPage;
}

int VideoBrowsePage::selectVideoFile()
{
    // A cancelled dialog returns an empty string, which also clears an earlier choice.
    videoFile = QFileDialog::getOpenFileName(this, tr("Open Video"), QDir::homePath(),
                                             tr("Video File(*.mp4 *.avi *.mov *.AVI *.WMV *.rmvb *.mkv);;All File(*)"));
    if (videoFile.isEmpty())
        QMessageBox::information(nullptr, tr("Path"), tr("You didn't select any files."));
    else
        QMessageBox::information(nullptr, tr("Path"), tr("You selected ") + videoFile);
    return 0;
}
