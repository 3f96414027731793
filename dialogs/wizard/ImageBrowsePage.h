#pragma once
// Page 1: the project's images. Chosen or dropped image files are written
// into an image list of a private name in the temporary folder and read as
// an image dataset on a loading thread; the page shows the frames as
// thumbnails and makes the dataset the project's. Files that are no
// readable photos are left out, and a box names them and the photos that
// carry no GPS position. The dataset always holds exactly the frames the
// list shows: deleting items drops their frames, and a new load replaces
// both. A project without a name yet is named after the images' folder.

#include "dialogs/wizard/ProjectWizardPage.h"
#include "framework/core/SPtr.h"

#include <QStringList>

#include <vector>

class OrvaneDataset;
class OrvaneFrame;
class OrvaneFrameListWidget;

class ImageBrowsePage : public ProjectWizardPage {
    Q_OBJECT
public:
    explicit ImageBrowsePage(QWidget* parent);
    ~ImageBrowsePage() override;

    // False, with the list and the dataset unchanged, for no paths, a list
    // file that cannot be written (with a box), a list that cannot be read,
    // or files none of which is a readable photo (with a box).
    bool loadImages(const QStringList& paths);

    // Needs at least three images.
    bool validatePage() override;
    int nextId() const override;

    // The dataset of the last load; the camera page reads its frames.
    SPtr<OrvaneDataset> dataset;

public slots:
    // Loads the chosen files when there are more than two; a box says that
    // one or two are too few.
    void addImageSlot();
    // Deletes the selected thumbnails and their frames.
    void deleteImageSlot();
    // Names the project after the images' folder ("images" counts as its
    // parent) unless it has a name; "Untitled" when no folder has a name.
    bool autoSetProjectFromImages(QStringList fileList);

private:
    // Drops from the dataset the frames the list does not show.
    void keepListedFrames();
    // One box for the files left out and the photos without a position.
    void warnAboutLoadedImages(const QStringList& unreadable, const std::vector<SPtr<OrvaneFrame>>& frames);
    // The heading follows the list: how many images it holds once there are
    // enough, else what the page asks for.
    void showHeading();

    OrvaneFrameListWidget* frameList;
    bool loading_ = false;
    // Next was refused for too few images: the heading says so until there
    // are enough.
    bool tooFewTold_ = false;
};
