#include "dialogs/wizard/ImageBrowsePage.h"

#include "dialogs/frames/OrvaneFrameListWidget.h"
#include "dialogs/layout/ShownTitle.h"
#include "dialogs/wizard/DatasetLoading.h"
#include "dialogs/wizard/NewWidzard.h"
#include "framework/config/Config.h"
#include "framework/dataset/DatasetFactory.h"
#include "project/dataset/DatasetImages.h"
#include "project/frame/OrvaneFrame.h"
#include "project/project/OrvaneProject.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryFile>
#include <QVBoxLayout>

namespace {

// The folder a set of images is named after: the image's own folder, or
// the one above it when the images lie in a folder named "images".
struct ImageFolder {
    QString name;
    QString parentOfImages;  // set only for an "images" folder
};

ImageFolder imageFolderOf(const QString& imagePath)
{
    QDir folder(QDir::cleanPath(QFileInfo(imagePath).absolutePath()));
    ImageFolder found{folder.dirName(), QString()};
    if (found.name == "images" && folder.cdUp()) {
        found.name = folder.dirName();
        found.parentOfImages = folder.absolutePath();
    }
    return found;
}

// The files' names, the first few of a long list.
QString fileNames(const QStringList& paths)
{
    constexpr int shown = 5;
    QStringList names;
    for (const QString& path : paths.mid(0, shown))
        names << QFileInfo(path).fileName();
    QString text = names.join(", ");
    if (paths.size() > shown)
        text += " " + ImageBrowsePage::tr("and %1 more").arg(paths.size() - shown);
    return text;
}

std::vector<SPtr<Tarnel::MapFrame>> asMapFrames(const std::vector<SPtr<OrvaneFrame>>& frames)
{
    return std::vector<SPtr<Tarnel::MapFrame>>(frames.begin(), frames.end());
}

}  // namespace

ImageBrowsePage::ImageBrowsePage(QWidget* parent)
    : ProjectWizardPage(parent)
{
    auto* add = new QPushButton(tr("Add Image"), this);
    auto* remove = new QPushButton(tr("Delete Image"), this);
    frameList = new OrvaneFrameListWidget(this, {});
    showHeading();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frameList);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    layout->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, &ImageBrowsePage::addImageSlot);
    connect(remove, &QPushButton::clicked, this, &ImageBrowsePage::deleteImageSlot);
}

ImageBrowsePage::~ImageBrowsePage() = default;

int ImageBrowsePage::nextId() const
{
    return NewWidzard::CameraPage;
}

void ImageBrowsePage::addImageSlot()
{
    const QString start = QString::fromLocal8Bit(project()->projectFolder().c_str());
    const QString filter = tr("Images *.png *.bmp *.jpg *.jpeg *.tif(*.png *.bmp *.jpg *.jpeg *.tif);");
    const QStringList files = QFileDialog::getOpenFileNames(this, shownTitle(tr("Selecting images.\n")), start, filter);
    if (files.size() > 2)
        loadImages(files);
    else if (!files.isEmpty())
        // The chosen photos replace the list, so a project's photos are
        // chosen together.
        QMessageBox::information(this, tr("Add Images"),
                                 tr("A project needs at least 3 photos, and %1 were chosen. Please choose all the "
                                    "photos of the project together (Ctrl+A in the dialog chooses every file of a "
                                    "folder).")
                                     .arg(files.size()));
}

void ImageBrowsePage::deleteImageSlot()
{
    frameList->removeSelected();
    keepListedFrames();
    showHeading();
}

void ImageBrowsePage::showHeading()
{
    const int count = frameList->count();
    if (count > 2)
        setTitle(tr("%1 images added.").arg(count));
    else if (tooFewTold_)
        setTitle(tr("At least add 3 images."));
    else
        setTitle(tr("2. Add some images."));
}

void ImageBrowsePage::keepListedFrames()
{
    if (auto images = std::dynamic_pointer_cast<DatasetImages>(dataset))
        images->keepFrames(asMapFrames(frameList->frames()));
}

bool ImageBrowsePage::autoSetProjectFromImages(QStringList fileList)
{
    SPtr<OrvaneProject> made = project();
    if (!made->projectName().empty())
        return true;
    if (fileList.isEmpty())
        return false;
    QString name;
    for (const QString& path : fileList) {
        const ImageFolder folder = imageFolderOf(path);
        if (!folder.parentOfImages.isEmpty())
            made->projectFolder() = folder.parentOfImages.toLocal8Bit().toStdString();
        if (name.isEmpty())
            name = folder.name;
    }
    made->projectName() = name.isEmpty() ? std::string("Untitled") : name.toLocal8Bit().toStdString();
    if (made->projectFolder().empty())
        made->projectFolder() = Tarnel::Config::Instance().GetString("MainWindow.CreateFolder", ".") + "/" +
                                made->projectName();
    return true;
}

bool ImageBrowsePage::loadImages(const QStringList& paths)
{
    // A second load cannot start while the first waits for its thread.
    if (paths.isEmpty() || loading_)
        return false;
    autoSetProjectFromImages(paths);

    QByteArray list;
    for (const QString& path : paths) {
        // A line feed in a file name would split it into two list lines.
        if (!path.contains('\n'))
            list += path.toLocal8Bit() + '\n';
    }
    // A name of its own that no one can guess, made anew: a file or link
    // another user planted in the shared temporary folder is never written.
    // It is gone again once the images are read.
    QTemporaryFile listFile(QDir::tempPath() + "/" + imageFolderOf(paths.last()).name + "-XXXXXX.imgs");
    if (!listFile.open() || listFile.write(list) != list.size() || !listFile.flush()) {
        QMessageBox::warning(this, tr("Add Images"),
                             tr("The list of images could not be written to the temporary folder %1: %2")
                                 .arg(QDir::tempPath(), listFile.errorString()));
        return false;
    }
    listFile.close();

    QProgressDialog progress(tr("Loading images ..."), tr("Cancel"), 0, 1000, this);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.show();
    auto loaded = std::dynamic_pointer_cast<OrvaneDataset>(Tarnel::DatasetFactory::Instance().Create("images.imgs"));
    if (!loaded)
        return false;
    loading_ = true;
    const bool opened = openShowingProgress(loaded, listFile.fileName().toLocal8Bit().toStdString(), progress);
    loading_ = false;
    progress.close();

    std::vector<SPtr<Tarnel::MapFrame>> read;
    if (!opened || !loaded->frames(read))
        return false;
    std::vector<SPtr<OrvaneFrame>> frames;
    QStringList unreadable;
    for (const auto& frame : read) {
        auto orvane = std::dynamic_pointer_cast<OrvaneFrame>(frame);
        if (!orvane)
            continue;
        // A file whose picture gave no thumbnail is no photo the engine
        // could map.
        if (!orvane->holdsThumbnail())
            unreadable << QString::fromLocal8Bit(orvane->_imagePath.c_str());
        else
            frames.push_back(orvane);
    }
    if (frames.empty()) {
        QMessageBox::warning(this, tr("Add Images"),
                             tr("None of the chosen files is a photo that can be read: %1").arg(fileNames(unreadable)));
        return false;
    }
    frameList->clear();
    frameList->addFrames(frames);
    dataset = loaded;
    project()->setDataset(loaded);
    // Unreadable files, and thumbnails that a cancel left out of the list,
    // leave the dataset too.
    keepListedFrames();
    showHeading();
    warnAboutLoadedImages(unreadable, frames);
    return true;
}

void ImageBrowsePage::warnAboutLoadedImages(const QStringList& unreadable,
                                            const std::vector<SPtr<OrvaneFrame>>& frames)
{
    QStringList warnings;
    if (!unreadable.isEmpty())
        warnings << tr("These files are not photos that can be read and are left out: %1").arg(fileNames(unreadable));
    QStringList unplaced;
    for (const auto& frame : frames) {
        Point3d position;
        if (!frame->lonLatAlt(position, 0))
            unplaced << QString::fromLocal8Bit(frame->_imagePath.c_str());
    }
    if (!unplaced.isEmpty())
        warnings << tr("Photos without a GPS position, which the map can not place (%1 of %2): %3")
                        .arg(unplaced.size())
                        .arg(frames.size())
                        .arg(fileNames(unplaced));
    if (!warnings.isEmpty())
        QMessageBox::warning(this, tr("Add Images"), warnings.join("\n\n"));
}

bool ImageBrowsePage::validatePage()
{
    if (frameList->count() > 2) {
        // Images dropped on the window name the project themselves: the
        // question of a file of that name comes here.
        auto* owner = qobject_cast<NewWidzard*>(wizard());
        if (owner && !owner->mayWriteProjectFile(owner->projectFile()))
            return false;
        project()->projectType() = "Images";
        return true;
    }
    tooFewTold_ = true;
    showHeading();
    QMessageBox::information(nullptr, tr("New Project Help"), tr("At least add 3 images!"));
    return false;
}
