/*
 * Settles on one camera for the images of a new project and shows their recorded positions and
 * attitudes. On entry the page takes the frames from the image page's dataset, then picks the
 * camera in this order: the one the images carry, a calibration file of the same name, or a guess
 * from the picture size, with an offer to calibrate. The parameter fields are the meeting point:
 * each source writes into them, and leaving the page reads them back and sets the resulting camera
 * on the frames. More than one camera name among the frames stops the wizard here.
 */
#include "dialogs/wizard/GPSYRPEditPage.h"

#include "dialogs/wizard/Calibration.h"
#include "dialogs/wizard/ImageBrowsePage.h"
#include "dialogs/wizard/NewWidzard.h"
#include "framework/commands/Commands.h"
#include "framework/config/Config.h"
#include "project/dataset/OrvaneDataset.h"
#include "project/frame/OrvaneFrame.h"
#include "project/frame/OrvaneLog.h"
#include "project/project/OrvaneProject.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDoubleValidator>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <iostream>

namespace {

constexpr int fieldCount = 11;
constexpr int columnCount = 15;
// A sigma the frame does not give: "unknown".
constexpr double unknownSigma = 1e100;

// Where a parameter's label stands in the grid; its edit field goes one column to the right. The
// table's order is also the order of paramEdits, so the indexes used elsewhere (0 and 1 the size,
// 6 and up the distortion) depend on it.
struct FieldPlace {
    const char* name;
    int row;
    int column;
};

// The order of a camera's parameter list: 6 make a pinhole camera, 11 an
// OpenCV camera with distortion. The size is labelled in the user's words,
// the others by their symbols, the same in every language.
const FieldPlace fieldPlaces[fieldCount] = {
    {QT_TRANSLATE_NOOP("GPSYRPEditPage", "width"), 0, 0},
    {QT_TRANSLATE_NOOP("GPSYRPEditPage", "height"), 0, 2},
    {"fx", 1, 0},
    {"fy", 1, 2},
    {"cx", 1, 4},
    {"cy", 1, 6},
    {"k1", 2, 0},
    {"k2", 2, 2},
    {"p1", 2, 4},
    {"p2", 2, 6},
    {"k3", 2, 8},
};

QString fieldText(double value)
{
    // Six significant digits: 2345.678 is shown as 2345.68. validatePage reads the camera back
    // from the fields, so the rounded number is what the frames get.
    return QString("%1").arg(value, 0, 'g', 6);
}

// A frame's time (seconds since 1970) as the local date and time the photo
// was taken, with milliseconds when it has a fraction; empty when the photo
// gives none. A time no clock could give (past the year 9999) stays a number.
QString dateText(double timestamp)
{
    constexpr double lastSecond = 253402300799.0;
    if (timestamp == 0)
        return QString();
    // Written as a negation so that NaN, which fails every comparison, also leaves here and does
    // not reach llround.
    if (!(std::abs(timestamp) <= lastSecond))
        return QString::number(timestamp, 'g', 13);
    // Rounded to whole milliseconds first, so the test for a fraction below works on an integer:
    // 12.5 seconds become 12500, which leaves 500 and shows the milliseconds.
    const qint64 milliseconds = qint64(std::llround(timestamp * 1000));
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(milliseconds);
    return time.toString(milliseconds % 1000 == 0 ? "yyyy-MM-dd hh:mm:ss" : "yyyy-MM-dd hh:mm:ss.zzz");
}

}  // namespace

GPSYRPEditPage::GPSYRPEditPage(QWidget* parent)
    : ProjectWizardPage(parent)
{
    auto* layout = new QVBoxLayout(this);

    cameraRow = new QHBoxLayout;
    useExifBox = new QCheckBox(tr("Use EXIF camera model"), this);
    cameraCombo = new QComboBox(this);
    cameraRow->addWidget(useExifBox);
    cameraRow->addWidget(cameraCombo, 1);
    connect(useExifBox, &QCheckBox::toggled, this, &GPSYRPEditPage::camUseExifToggled);
    connect(cameraCombo, &QComboBox::textActivated, this, &GPSYRPEditPage::camActivatedSlot);

    auto* grid = new QGridLayout;
    for (const FieldPlace& place : fieldPlaces) {
        paramNames.push_back(place.name);
        auto* field = new QLineEdit(this);
        paramEdits.push_back(field);
        grid->addWidget(new QLabel(tr(place.name) + ":", this), place.row, place.column);
        grid->addWidget(field, place.row, place.column + 1);
        // Numbers in the C form, whatever the user's locale.
        auto* validator = new QDoubleValidator(this);
        validator->setLocale(QLocale::c());
        field->setValidator(validator);
        field->setText("0");
    }
    // Width and height belong to the pictures or to the chosen calibration, so they are shown but
    // can't be typed.
    paramEdits[0]->setEnabled(false);
    paramEdits[1]->setEnabled(false);

    table = new QTableWidget(this);
    // The slot colours cells the user edits; fillTable blocks the table's signals while it writes
    // its own values.
    connect(table, &QTableWidget::cellChanged, this, &GPSYRPEditPage::cellChangedSlot);

    layout->addWidget(table);
    layout->addLayout(cameraRow);
    layout->addLayout(grid);
    useExifBox->setChecked(false);
}

GPSYRPEditPage::~GPSYRPEditPage() = default;

int GPSYRPEditPage::nextId() const
{
    return NewWidzard::OptionsPage;
}

std::vector<SPtr<OrvaneFrame>> GPSYRPEditPage::datasetFrames()
{
    std::vector<SPtr<OrvaneFrame>> all;
    // The frames belong to the image page's dataset. A page of another type, a missing dataset or
    // a failed read gives an empty list, which callers take as having nothing to work on.
    auto* images = qobject_cast<ImageBrowsePage*>(wizard()->page(NewWidzard::ImagePage));
    std::vector<SPtr<Tarnel::MapFrame>> read;
    if (!images || !images->dataset || !images->dataset->frames(read))
        return all;
    // Frames of another type are left out, so the list can be shorter than what the dataset holds.
    for (const auto& frame : read)
        if (auto orvane = std::dynamic_pointer_cast<OrvaneFrame>(frame))
            all.push_back(orvane);
    return all;
}

void GPSYRPEditPage::camUseExifToggled(bool checked)
{
    cameraCombo->setVisible(checked);
    // Starts at 2 because width and height stay disabled in both states. With the box checked the
    // values come from the chosen camera and the other fields are locked too.
    for (int i = 2; i < fieldCount; ++i)
        paramEdits[i]->setEnabled(!checked);
}

void GPSYRPEditPage::showParameters(const std::vector<double>& parameters)
{
    // Fields beyond the list are set to 0, which clears the distortion of a camera shown before. A
    // camera with 6 parameters thus shows five zeros, and validatePage makes it a list of 6 again.
    for (int i = 0; i < fieldCount; ++i)
        paramEdits[i]->setText(i < int(parameters.size()) ? fieldText(parameters[i]) : QString("0"));
}

void GPSYRPEditPage::camActivatedSlot(QString camActivated)
{
    // A name not yet known is added with an invalid camera, and the fields then keep what they
    // show.
    const Tarnel::Camera& camera = knownCameras[camActivated.toLocal8Bit().toStdString()];
    if (!camera.isValid())
        return;
    cameraParams = camera.parameters();
    showParameters(cameraParams);
}

void GPSYRPEditPage::cellChangedSlot(int row, int col)
{
    QTableWidgetItem* item = table->item(row, col);
    // The table has no item for a cell that was never filled.
    if (!item)
        return;
    bool number = true;
    // The first two columns hold the file name and the time, which need not be numbers.
    if (col > 1)
        item->text().toDouble(&number);
    // Setting the colour makes the table signal this cell once more. The second call sets the same
    // colour, which Qt takes as no change, so it ends there.
    item->setData(Qt::BackgroundRole, number ? QColor(0, 255, 0) : QColor(255, 0, 0));
}

int GPSYRPEditPage::loadCameras()
{
    // Names that already hold a valid camera keep it, so calling this again only fills the gaps,
    // such as a file written since the last call.
    readCalibrationFiles(calibrationFolder(), knownCameras);
    const QIcon icon(
        QString::fromLocal8Bit(Tarnel::Config::Instance().GetString("MainWindow.IconFolder", "").c_str()) +
        "/image.png");
    // Rebuilt on every entry: the images may have changed since the last.
    cameraCombo->clear();
    for (const auto& known : knownCameras)
        cameraCombo->addItem(icon, QString::fromLocal8Bit(known.first.c_str()));
    return 0;
}

QSize GPSYRPEditPage::firstPictureSize()
{
    // Photos that fail to decode are collected until one succeeds, so the user gets one message
    // naming them together and not a box for each.
    QStringList undecoded;
    for (const auto& frame : frames) {
        // The picture is read for its size only; the frame need not keep it.
        const Tarnel::GImage picture = frame->image(0, 0);
        frame->call("ReleaseImage", nullptr);
        const QString name = QFileInfo(QString::fromLocal8Bit(frame->_imagePath.c_str())).fileName();
        if (picture.empty()) {
            undecoded << name;
            continue;
        }
        if (!undecoded.isEmpty())
            QMessageBox::warning(this, tr("Camera"),
                                 tr("The pictures of %1 can not be decoded; the picture size is taken from %2.")
                                     .arg(undecoded.join(", "), name));
        // The first photo that decodes speaks for the rest; the sizes of later photos are not
        // compared with it.
        return QSize(picture.cols, picture.rows);
    }
    QMessageBox::warning(this, tr("Camera"),
                         tr("None of the photos can be decoded, so their picture size and camera are unknown. "
                            "Please go back and choose other photos."));
    // A default QSize is -1 x -1 and not valid, which is what callers test before they compare
    // sizes or offer a calibration.
    return QSize();
}

void GPSYRPEditPage::guessCamera()
{
    const double w = pictureSize_.width(), h = pictureSize_.height();
    // Assumes square pixels, a focal length of 0.6 picture widths and the optical centre in the
    // middle. A picture of 4000 x 3000 gives fx = fy = 2400, cx = 2000 and cy = 1500.
    cameraParams = {w, h, 0.6 * w, 0.6 * w, 0.5 * w, 0.5 * h};
    showParameters(cameraParams);
}

void GPSYRPEditPage::warnOfOtherSize(const Tarnel::Camera& camera, const std::string& name)
{
    const std::vector<double> parameters = camera.parameters();
    // Silent when either size is unknown. The comparison is exact: a calibration for 4000 x 3000
    // draws the warning for photos of 4000 x 2250.
    if (parameters.size() < 2 || !pictureSize_.isValid() ||
        (parameters[0] == pictureSize_.width() && parameters[1] == pictureSize_.height()))
        return;
    QMessageBox::warning(this, tr("Camera"),
                         tr("The calibration of camera %1 is for pictures of %2 x %3 pixels, but the photos have "
                            "%4 x %5. Please check the camera parameters, or calibrate the camera for these photos.")
                             .arg(QString::fromLocal8Bit(name.c_str()))
                             .arg(parameters[0])
                             .arg(parameters[1])
                             .arg(pictureSize_.width())
                             .arg(pictureSize_.height()));
}

void GPSYRPEditPage::showCameraCountBox()
{
    // The names come from frameCameras, so initializePage must have gathered them first.
    QStringList names;
    for (const auto& camera : frameCameras)
        names << QString::fromLocal8Bit(camera.first.c_str());
    QMessageBox::warning(this, tr("Several cameras"),
                         tr("The images come from %1 cameras (%2). A project takes the images of one camera only: "
                            "please go back and delete the others.")
                             .arg(names.size())
                             .arg(names.join(", ")));
}

void GPSYRPEditPage::initializePage()
{
    // The page is entered again after going back, so what an earlier visit worked out is dropped
    // before the frames are read.
    cameraParams.clear();
    frames = datasetFrames();
    if (frames.empty())
        return;

    frameCameras.clear();
    // The first frame with a name supplies the camera for that name; later ones with the same name
    // do not replace it.
    for (const auto& frame : frames)
        frameCameras.try_emplace(frame->_cameraName, frame->_camera);
    // The frames are not empty here, so this means several names. The table stays unfilled, and
    // validatePage refuses to go on for the same reason.
    if (frameCameras.size() != 1) {
        orvaneLog().stream << tr("Camera number are not one!\n").toLocal8Bit().constData();
        showCameraCountBox();
        return;
    }

    // Starting from the frames' cameras drops names left from an earlier visit and gives a valid
    // camera from the images precedence over a file of the same name.
    knownCameras = frameCameras;
    loadCameras();

    const std::string name = frameCameras.begin()->first;
    const Tarnel::Camera camera = frameCameras.begin()->second;
    // A calibration file is named after the camera made safe as a file name.
    const std::string fileName = calibrationName(name);
    // Searched with find, so that a missing calibration does not add an empty entry to the known
    // cameras.
    const auto file = knownCameras.find(fileName);
    const Tarnel::Camera calibrated = file == knownCameras.end() ? Tarnel::Camera() : file->second;
    // Taken before the choice below, since the guess, the size warning and the calibration command
    // need it.
    pictureSize_ = firstPictureSize();
    if (camera.isValid()) {
        // The images bring their own calibration: show it rather than a guess.
        cameraParams = camera.parameters();
        showParameters(cameraParams);
        useExifBox->setChecked(false);
        warnOfOtherSize(camera, name);
    } else if (calibrated.isValid()) {
        useCalibration(fileName);
    } else {
        // The guess goes in before the question, so the fields hold usable numbers if the user
        // says no or the calibration yields nothing.
        guessCamera();
        useExifBox->setChecked(false);
        // Hidden directly, because unchecking a box that is already unchecked emits no signal and
        // the toggle slot would not run.
        cameraCombo->hide();
        std::cerr << "No calibration data for camera " << name << ", please calibrate it first!\n";
        // Without a picture size there is nothing to calibrate for.
        const QString text = tr("No calibration data for camera %1. Would you like to calibrate it now?")
                                 .arg(QString::fromLocal8Bit(name.c_str()));
        if (pictureSize_.isValid() &&
            QMessageBox::question(this, tr("Calibration needed."), text, QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::NoButton) == QMessageBox::Yes)
            calibrate(name);
    }
    fillTable();
}

void GPSYRPEditPage::useCalibration(const std::string& fileName)
{
    // Shows the camera list and locks the fields through camUseExifToggled.
    useExifBox->setChecked(true);
    const QString listed = QString::fromLocal8Bit(fileName.c_str());
    // Called directly because textActivated comes only from the user's own choice, not from
    // setCurrentIndex. The name must already be in the list, so loadCameras has to run first.
    camActivatedSlot(listed);
    cameraCombo->setCurrentIndex(cameraCombo->findText(listed));
    warnOfOtherSize(knownCameras[fileName], fileName);
}

void GPSYRPEditPage::calibrate(const std::string& cameraName)
{
    const std::string folder = calibrationFolder();
    // The window runs the calibration program and returns once it has
    // ended, so what it wrote is there to be read now.
    Tarnel::Commands::Instance().Call(
        calibrationCommand(folder, cameraName, pictureSize_.width(), pictureSize_.height()));
    // The camera's name still has no valid entry, so a file written just now is taken up, and the
    // list is rebuilt with it.
    loadCameras();
    const std::string fileName = calibrationName(cameraName);
    const auto written = knownCameras.find(fileName);
    // The outcome is judged by what can be read from the folder, whatever the call returned. A
    // file with a wrong number of parameters counts as none.
    if (written != knownCameras.end() && written->second.isValid()) {
        useCalibration(fileName);
        return;
    }
    const std::string file = fileName + ".cam";
    QMessageBox::warning(
        this, tr("Camera"),
        tr("The calibration program wrote no calibration of camera %1 (no valid file %2 in %3). The camera "
           "parameters are still a guess from the picture size: type the camera's own values into the fields, or "
           "calibrate it and make the project again.")
            .arg(QString::fromLocal8Bit(cameraName.c_str()), QString::fromLocal8Bit(file.c_str()),
                 QDir::cleanPath(QString::fromLocal8Bit(folder.c_str()))));
}

QTableWidgetItem* GPSYRPEditPage::setTextCell(int row, int column, const QString& text)
{
    QTableWidgetItem* item = table->item(row, column);
    // The table owns the item once it is set, so nothing here deletes it. A cell that has one
    // keeps it and only changes its text.
    if (!item) {
        item = new QTableWidgetItem;
        table->setItem(row, column, item);
    }
    item->setText(text);
    return item;
}

QTableWidgetItem* GPSYRPEditPage::setNumberCell(int row, int column, double value)
{
    // Thirteen digits because of longitude and latitude: with six, 113.123456 would shrink to
    // 113.123, which can be off by tens of metres.
    return setTextCell(row, column, QString("%1").arg(value, 0, 'g', 13));
}

void GPSYRPEditPage::fillTable()
{
    // Without this, each value written below would run cellChangedSlot and colour its cell, as if
    // the user had edited it.
    const QSignalBlocker quiet(table);
    // Removes the header texts along with the items, so they are set again after the sizes.
    table->clear();
    table->setRowCount(int(frames.size()));
    table->setColumnCount(columnCount);
    table->setHorizontalHeaderLabels({tr("ImageFile"), tr("DataTime"), tr("Longtitude"), tr("Latitude"),
                                      tr("Altitude"), tr("HorizonSigma"), tr("VerticalSigma"),
                                      tr("RelativeHeight"), tr("RelativeHeightSigma"), tr("Pitch"), tr("Yaw"),
                                      tr("Roll"), tr("PitchSigma"), tr("YawSigma"), tr("RollSigma")});
    for (int row = 0; row < int(frames.size()); ++row) {
        OrvaneFrame& frame = *frames[row];
        // The file and time are shown, not edited: the cells look disabled.
        setTextCell(row, 0, QFileInfo(QString::fromLocal8Bit(frame._imagePath.c_str())).baseName())
            ->setFlags(Qt::ItemIsEditable);
        setTextCell(row, 1, dateText(frame._timestamp))->setFlags(Qt::ItemIsEditable);

        // Each getter fills only what the frame's record holds.
        Point3d position, positionSigma(unknownSigma, unknownSigma, unknownSigma), attitude,
            attitudeSigma(unknownSigma, unknownSigma, unknownSigma);
        // x is the height and y its sigma, so a frame without a height shows 0 with an unknown
        // sigma.
        Point2d height(0, unknownSigma);
        const bool located = frame.lonLatAlt(position, 0);
        frame.lonLatAltSigma(positionSigma, 0);
        frame.height(height, 0);
        frame.pitchYawRoll(attitude, 0);
        frame.PYRSigma(attitudeSigma, 0);
        // In the order of the headers from the third column on. The horizontal sigma is taken from
        // x alone.
        const double values[] = {position.x,      position.y,      position.z,      positionSigma.x,
                                 positionSigma.z, height.x,        height.y,        attitude.x,
                                 attitude.y,      attitude.z,      attitudeSigma.x, attitudeSigma.y,
                                 attitudeSigma.z};
        // Without a fix the photo has no place: a position of 0, 0, 0 with an
        // endless sigma would read as one.
        constexpr int positionValues = 5;
        // Value i goes to column i + 2, behind file and time. Without a fix, values 0 to 4
        // (columns 2 to 6) say so, while height and attitude are still shown.
        for (int i = 0; i < 13; ++i) {
            if (!located && i < positionValues)
                setTextCell(row, i + 2, tr("no GPS"));
            else
                setNumberCell(row, i + 2, values[i]);
        }
    }
    table->resizeColumnsToContents();
}

bool GPSYRPEditPage::validatePage()
{
    if (frameCameras.size() > 1) {
        showCameraCountBox();
        return false;
    }
    std::vector<double> values;
    // Text that is no number, such as an empty field, counts as 0.
    for (QLineEdit* field : paramEdits)
        values.push_back(field->text().toDouble());
    double distortion = 0;
    // Absolute values, so that k1 = 0.1 and k2 = -0.1 do not cancel out and pass for a camera
    // without distortion.
    for (int i = 6; i < fieldCount; ++i)
        distortion += std::abs(values[i]);
    // A sum below 1e-6 keeps the first 6 values, a pinhole camera; otherwise the full 11 go in.
    cameraParams = distortion >= 1e-6 ? values : std::vector<double>(values.begin(), values.begin() + 6);

    const std::vector<SPtr<OrvaneFrame>> all = datasetFrames();
    if (all.empty())
        return false;
    const Tarnel::Camera camera(cameraParams);
    // Checked before a frame is touched, so a refused page leaves the frames' cameras as they
    // were.
    if (!camera.isValid()) {
        QMessageBox::warning(this, tr("Camera"),
                             tr("These camera parameters make no camera: width and height must be above 0, and "
                                "fx and fy must not be 0."));
        return false;
    }
    const std::string chosenName = cameraCombo->currentText().toLocal8Bit().toStdString();
    for (const auto& frame : all) {
        // The frames are shared with the dataset, so the camera set here is what later users of
        // that dataset see. The name changes only when a listed camera was chosen; with typed
        // values the frames keep the name they came with.
        frame->_camera = camera;
        if (useExifBox->isChecked())
            frame->_cameraName = chosenName;
    }
    return true;
}
