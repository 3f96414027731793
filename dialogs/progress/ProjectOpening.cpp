#include "dialogs/progress/ProjectOpening.h"

#include "dialogs/progress/BackgroundWork.h"
#include "project/project/OrvaneProject.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace {

// Quit closes the window a project is opening for, and the program ends
// with it: the open, which the program waits for before it can end, is
// cancelled as by the dialog's Cancel rather than run to its end.
class CancelOnClose : public QObject {
public:
    CancelOnClose(QWidget* parent, std::function<void()> cancel)
        : window_(parent ? parent->window() : nullptr), cancel_(std::move(cancel))
    {
        if (window_)
            window_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            cancel_();
        return false;
    }

private:
    QPointer<QWidget> window_;
    std::function<void()> cancel_;
};

}  // namespace

bool openShowingProgress(QWidget* parent, OrvaneProject& project, const std::string& file,
                         const std::function<void()>& then, bool& cancelled)
{
    cancelled = false;
    const auto cancel = [&] {
        cancelled = true;
        project.cancelOpen();
    };
    const CancelOnClose cancelOnClose(parent, cancel);
    return runShowingProgress(
        parent,
        QCoreApplication::translate("ProjectOpening", "Opening the project %1 ...")
            .arg(QString::fromLocal8Bit(file.c_str())),
        [&] {
            if (!project.open(file))
                return false;
            if (then)
                then();
            return true;
        },
        [&] { return project.openProgress(); }, cancel);
}
