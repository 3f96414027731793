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
#include <future>

using namespace orvane::test;

namespace {

// An open that begins only when the test lets it.
class GatedProject : public OrvaneProject {
public:
    bool open(const std::string& file) override
    {
        gate_.wait_for(std::chrono::minutes(1));
        return OrvaneProject::open(file);
    }
    void release() { released_.set_value(); }

private:
    std::promise<void> released_;
    std::shared_future<void> gate_ = released_.get_future().share();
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
