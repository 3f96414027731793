// The real program started inside a folder someone sent: configuration files
// there, or beside it, run nothing. Only the program's own data folder,
// found from where the program lies, is read.

#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>

#include <chrono>
#include <filesystem>

using namespace orvane::test;
namespace fs = std::filesystem;

namespace {

// Starts a shell command line (so that a program named without a folder is
// found along PATH and started under that bare name), waits until the window
// has loaded the engine, the last step of the start-up, then ends it.
// Returns what the program wrote to standard error.
std::string startAndStop(const std::string& folder, const std::string& commandLine)
{
    QProcess program;
    program.setWorkingDirectory(QString::fromStdString(folder));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("TARNEL_LIBRARY_PATH", ORVANE_BIN_DIR);
    program.setProcessEnvironment(environment);
    program.start("/bin/sh", {"-c", QString::fromStdString("exec " + commandLine)});
    EXPECT_TRUE(program.waitForStarted(60000));
    std::string errors;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (errors.find(" loaded.\n") == std::string::npos && std::chrono::steady_clock::now() < deadline &&
           program.state() == QProcess::Running) {
        program.waitForReadyRead(1000);
        errors += program.readAllStandardError().toStdString();
    }
    EXPECT_NE(errors.find(" loaded.\n"), std::string::npos) << errors;
    program.terminate();
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished(60000);
    }
    return errors + program.readAllStandardError().toStdString();
}

TEST(StartFolder, ConfigurationInTheWorkingFolderRunsNothing)
{
    // The program installed as <inst>/bin/orvane with its own data folder;
    // a survey unpacked elsewhere holding every file the start-up used to
    // read from the working folder.
    const std::string root = tempDir();
    fs::create_directories(root + "/inst/bin");
    fs::create_directories(root + "/inst/data");
    // A copy: the program finds its data beside the file the kernel
    // started, which a link would leave in the build. Its libraries lie
    // beside it, where its run path looks.
    fs::copy_file(ORVANE_BIN_DIR "/orvane", root + "/inst/bin/orvane");
    for (const fs::directory_entry& entry : fs::directory_iterator(ORVANE_BIN_DIR)) {
        if (entry.path().extension() == ".so")
            fs::create_symlink(entry.path(), root + "/inst/bin/" + entry.path().filename().string());
    }
    writeFile(root + "/inst/data/Orvane.cfg", "system touch " + root + "/marker-own-data\n");
    const std::string survey = root + "/unpacked/survey";
    fs::create_directories(survey + "/data");
    fs::create_directories(root + "/unpacked/data");
    const struct {
        std::string file;
        std::string marker;
    } traps[] = {
        {survey + "/Default.cfg", root + "/marker-default"},
        {survey + "/orvane.cfg", root + "/marker-program-name"},
        {survey + "/data/Orvane.cfg", root + "/marker-data"},
        {root + "/unpacked/data/Orvane.cfg", root + "/marker-parent-data"},
    };
    for (const auto& trap : traps)
        writeFile(trap.file, "system touch " + trap.marker + "\n");

    // Named with its folder, then found along PATH under its bare name.
    startAndStop(survey, root + "/inst/bin/orvane MainWindow.Visualizer=none");
    EXPECT_TRUE(fs::exists(root + "/marker-own-data")) << "the program's own data folder is read";
    startAndStop(survey, "env PATH='" + root + "/inst/bin':\"$PATH\" orvane MainWindow.Visualizer=none");
    for (const auto& trap : traps)
        EXPECT_FALSE(fs::exists(trap.marker)) << trap.file;
}

}  // namespace
