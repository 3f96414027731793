/*
 * Creates project files by filling an OrvaneProject and saving it through one shared helper. The
 * image projects write their photos first and then hand the project a dataset that refers to them,
 * while the live project only stores its peer's address and port as settings. Each path returned
 * is put together from the folder and the name, so it also comes back when a step before it has
 * failed the test.
 */
#include "tests/app/support/ProjectFixtures.h"

#include "project/dataset/DatasetImages.h"
#include "project/project/OrvaneProject.h"
#include "tests/project/dataset/TaggedJpeg.h"
#include "tests/project/network/LoopbackPeer.h"
#include "tests/project/project/ProjectDoubles.h"
#include "tests/support/TestEnv.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace orvane::test {

namespace {

// Sets name, folder and type before saving. It returns void because ASSERT_TRUE needs that; a
// failed save leaves only this helper, and the caller carries on with the test marked as failed.
void saveProject(OrvaneProject& project, const std::string& folder, const std::string& name,
                 const std::string& type)
{
    project.projectName() = name;
    project.projectFolder() = folder;
    project.projectType() = type;
    ASSERT_TRUE(project.save(""));
}

}  // namespace

std::string makeImageProject(const std::string& folder, const std::string& name,
                             const std::vector<GpsAttitudeVector>& records)
{
    std::filesystem::create_directories(folder + "/img");
    std::vector<SPtr<Tarnel::MapFrame>> frames;
    for (size_t i = 0; i < records.size(); ++i) {
        const std::string image = folder + "/img/" + std::to_string(i) + ".jpg";
        QImage picture(64, 48, QImage::Format_RGB32);
        // Steps the hue by 37 degrees so that neighbouring photos differ clearly; photo 10 wraps
        // round from 370 to 10.
        picture.fill(QColor::fromHsv(int(i * 37 % 360), 200, 200));
        EXPECT_TRUE(picture.save(QString::fromStdString(image), "JPEG"));
        frames.push_back(makeFrame(i, 1496318400.0 + double(i), image, "Cam", records[i]));
    }
    OrvaneProject project;
    project.setDataset(std::make_shared<ListDataset>(frames));
    saveProject(project, folder, name, "Images");
    return folder + "/" + name + ".orv";
}

// Without exiftool the test is marked as failed and the path is empty, so callers should check it
// before they open the project.
std::string makeSurveyProject(const std::string& folder, const std::string& name, int photos)
{
    if (!haveProgram("exiftool")) {
        ADD_FAILURE() << "exiftool is needed to tag the photos (scripts/install-deps.sh)";
        return std::string();
    }
    std::filesystem::create_directories(folder + "/images");
    const std::string list = folder + "/flight.imgs";
    // One photo tagged with what they share, copied, and each photo's own
    // tags written by one more exiftool run: exiftool takes a second to
    // start on a loaded machine.
    const auto photoPath = [&folder](int i) { return folder + "/images/DJI_" + std::to_string(1000 + i) + ".JPG"; };
    // The tags that all photos share: a pitch of -90 degrees looks straight down, and a relative
    // altitude of 100.25 m against a GPS altitude of 180.25 m puts the take-off point at 80 m.
    const std::string xmp = "xmlns:drone-dji=\"http://www.dji.com/drone-dji/1.0/\" "
                            "drone-dji:GimbalPitchDegree=\"-90\" drone-dji:GimbalYawDegree=\"+0.5\" "
                            "drone-dji:GimbalRollDegree=\"0\" drone-dji:RelativeAltitude=\"+100.25\" "
                            "CameraParameters=\"[320 240 300 300 160 120]\"";
    makeTaggedJpeg(photoPath(0), 320, 240,
                   "-Make=DJI -Model=FC300 -FocalLength=8.8 -ExifImageWidth=320 -ExifImageHeight=240"
                   " -GPSLatitudeRef=N -GPSLongitude=113.9 -GPSLongitudeRef=E -GPSAltitude=180.25 -GPSAltitudeRef=0",
                   xmp);
    std::string lines;
    std::ostringstream ownTags;
    // 17 significant digits are enough to write any double without loss.
    ownTags.precision(17);
    for (int i = 0; i < photos; ++i) {
        // Photo 0 is the source and can't be copied onto itself. copy_file throws if its target
        // exists, so the folder must not hold photos of an earlier call.
        if (i > 0)
            std::filesystem::copy_file(photoPath(0), photoPath(i));
        // exiftool reads one argument per line, and -execute closes the command for one photo.
        // Photo 3 gets the time 12:00:13 and latitude 22.5009; each step of 0.0003 degrees is
        // about 33 m north. Seconds start at 10 to keep two digits and stay below 60 for up to 50
        // photos.
        ownTags << "-ModifyDate=2017:06:01 12:00:" << (10 + i) << "\n-GPSLatitude=" << 22.5 + 0.0003 * i << "\n"
                << photoPath(i) << "\n-execute\n";
        lines += photoPath(i) + "\n";
    }
    const std::string argumentFile = folder + "/exiftool.args";
    writeFile(argumentFile, ownTags.str());
    // Options after -common_args apply to each -execute block. -n takes the values as plain
    // numbers, and -overwrite_original keeps exiftool from leaving a backup beside each photo.
    const CommandResult tagged =
        runCommand("exiftool -@ " + shellQuoted(argumentFile) + " -common_args -q -n -overwrite_original 2>&1");
    EXPECT_EQ(tagged.exitCode, 0) << tagged.output;
    std::filesystem::remove(argumentFile);
    writeFile(list, lines);
    auto dataset = std::make_shared<DatasetImages>();
    // Opened only after the tagging run, so the dataset never sees the photos with just their
    // shared tags.
    EXPECT_TRUE(dataset->open(list));
    OrvaneProject project;
    project.setDataset(dataset);
    saveProject(project, folder, name, "Images");
    return folder + "/" + name + ".orv";
}

std::string makeLiveProject(const std::string& folder, const std::string& name, unsigned port)
{
    // Held for the whole process, so nobody ever answers there.
    if (port == 0) {
        // Made on the first call without a port and shared by later ones, so those projects all
        // name the same port.
        static const RefusingPort nobody;
        port = nobody.port();
    }
    std::filesystem::create_directories(folder);
    OrvaneProject project;
    project.config().Insert("Dataset.IP", "127.0.0.1");
    project.config().Insert("Dataset.Port", std::to_string(port));
    saveProject(project, folder, name, "Internet");
    return folder + "/" + name + ".orv";
}

}  // namespace orvane::test
