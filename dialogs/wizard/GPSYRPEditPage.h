#pragma once
// Page 2: the camera of an image project and each image's GPS and attitude.
// On entry the page gathers the cameras of the loaded frames and the picture
// size of the first photo that decodes. One camera whose model is not valid
// takes its calibration file when there is one; without one the page
// guesses a pinhole camera from the picture size and offers to run the
// calibration program for that size, whose calibration it then shows in
// place of the guess. A camera that is valid shows its own
// parameters. A box says when a calibration is for another picture size.
// Below the parameter fields a table lists every frame; a photo without a
// GPS fix says "no GPS" where its position and its sigmas would be.
// Next builds one camera from the fields and gives it to every frame.

#include "dialogs/wizard/ProjectWizardPage.h"
#include "framework/camera/Camera.h"
#include "framework/core/SPtr.h"

#include <QSize>
#include <QString>

#include <map>
#include <string>
#include <vector>

class OrvaneFrame;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QTableWidget;
class QTableWidgetItem;

class GPSYRPEditPage : public ProjectWizardPage {
    Q_OBJECT
public:
    explicit GPSYRPEditPage(QWidget* parent);
    ~GPSYRPEditPage() override;

    void initializePage() override;
    // False, with a box, when the fields make no valid camera or the frames
    // come from more than one camera.
    bool validatePage() override;
    int nextId() const override;

    QTableWidgetItem* setNumberCell(int row, int column, double value);
    QTableWidgetItem* setTextCell(int row, int column, const QString& text);

public slots:
    void camUseExifToggled(bool checked);
    void camActivatedSlot(QString camActivated);
    // Colours an edited cell: green for a number, red for anything else.
    // The frames never take the table's values.
    void cellChangedSlot(int row, int col);
    // Fills the camera list from the frames' cameras and the calibration
    // files. Always 0.
    int loadCameras();

private:
    std::vector<SPtr<OrvaneFrame>> datasetFrames();
    // The size of the first picture that decodes; a box names those before
    // it that do not, or says that none does (an invalid size then).
    QSize firstPictureSize();
    // The pinhole guess from the picture size.
    void guessCamera();
    // Shows the calibration read from the file of this base name, and has
    // Next give it to the frames.
    void useCalibration(const std::string& fileName);
    // Runs the calibration program for the camera and uses what it wrote;
    // a box says when it wrote nothing usable, and the guess stays.
    void calibrate(const std::string& cameraName);
    // A box when the camera's width and height are not the picture size.
    void warnOfOtherSize(const Tarnel::Camera& camera, const std::string& name);
    void showParameters(const std::vector<double>& parameters);
    void fillTable();
    void showCameraCountBox();

    std::vector<double> cameraParams;
    QSize pictureSize_;
    std::vector<SPtr<OrvaneFrame>> frames;
    std::map<std::string, Tarnel::Camera> frameCameras;
    std::map<std::string, Tarnel::Camera> knownCameras;
    QTableWidget* table;
    QHBoxLayout* cameraRow;
    QCheckBox* useExifBox;
    QComboBox* cameraCombo;
    std::vector<QString> paramNames;
    std::vector<QLineEdit*> paramEdits;
};
