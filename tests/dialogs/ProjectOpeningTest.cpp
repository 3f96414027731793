// A project opening under its progress dialog: Quit, which closes the window
// it opens for, ends the open as Cancel does instead of waiting for it.

#include "dialogs/progress/ProjectOpening.h"
#include "project/project/OrvaneProject.h"
#include "tests/support/TestEnv.h"
#include "tests/support/gui/GuiTest.h"

#include <QApplication>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

using namespace orvane::test;

namespace {

// An open that begins only when the test lets it.
class GatedProject : public OrvaneProject {
public:
    bool open(const std::string& file) override
    {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            gate_.wait_for(lock, std::chrono::minutes(1), [this] { return released_; });
        }
        return OrvaneProject::open(file);
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        gate_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable gate_;
    bool released_ = false;
};

}  // namespace

TEST(ProjectOpening, ClosingTheWindowCancelsTheOpen)
{
    guiApp();
    const std::string file = tempDir() + "/site.orv";
    // Of no kind with a dataset: it opens as soon as it may.
    writeFile(file, "<project><ProjectType value=\"Survey\"/></project>\n");
    QWidget window;
    window.show();
    GatedProject project;
    // Quit, once the open's dialog shows; then the open goes on.
    QTimer quit;
    QObject::connect(&quit, &QTimer::timeout, [&] {
        if (!qobject_cast<QProgressDialog*>(QApplication::activeModalWidget()))
            return;
        quit.stop();
        window.close();
        project.release();
    });
    quit.start(0);
    bool cancelled = false;
    EXPECT_FALSE(openShowingProgress(&window, project, file, nullptr, cancelled));
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(project.hasProjectFile());
}
