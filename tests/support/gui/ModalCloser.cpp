/*
 * Polls for the active modal widget from a 10 ms timer, records each newly met one and hands it to
 * the answer function. The timer also fires inside the nested loop of a dialog's exec, so an
 * answer that closes the dialog lets the code under test go on. Between ticks, lastOffered_ keeps
 * a widget that stays open from being recorded again.
 */
#include "tests/support/gui/ModalCloser.h"

#include "tests/support/gui/GuiTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTimer>

namespace orvane::test {

namespace {

// Turns "&Yes" into "Yes", so recorded and wanted texts compare equal with or without a mnemonic.
QString plain(QString text)
{
    return text.remove('&');
}

}  // namespace

void ModalCloser::selectFileName(QFileDialog& files, const QString& path)
{
    const QFileInfo file(path);
    files.setDirectory(file.absolutePath());
    // selectFile leaves the name field alone while it has the focus, which a
    // shown dialog gets at a moment of its own.
    if (auto* name = files.findChild<QLineEdit*>("fileNameEdit"))
        name->setText(file.fileName());
    else
        files.selectFile(path);
}

// An empty answer is replaced by reject here, so look() can call answer_ without a check.
ModalCloser::ModalCloser(Answer answer)
    : answer_(answer ? std::move(answer) : Answer(&ModalCloser::reject))
    , timer_(new QTimer(this))
{
    guiApp();
    connect(timer_, &QTimer::timeout, this, &ModalCloser::look);
    timer_->start(10);
}

ModalCloser::~ModalCloser() = default;

QString ModalCloser::describe() const
{
    QStringList lines;
    for (const auto& box : seen_)
        lines << box.className + " [" + box.title + "] " + box.text;
    return lines.join('\n');
}

std::vector<ModalSeen> ModalCloser::seenWithoutProgress() const
{
    std::vector<ModalSeen> kept;
    for (const ModalSeen& box : seen_)
        if (box.className != "QProgressDialog")
            kept.push_back(box);
    return kept;
}

void ModalCloser::look()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    if (modal != lastOffered_) {
        lastOffered_ = modal;
        ModalSeen box;
        box.className = modal->metaObject()->className();
        box.title = modal->windowTitle();
        if (auto* message = qobject_cast<QMessageBox*>(modal)) {
            box.text = message->text();
            for (QAbstractButton* button : message->buttons())
                box.buttons << plain(button->text());
        }
        seen_.push_back(box);
    }
    if (qobject_cast<QProgressDialog*>(modal))
        return;
    // Widgets are told apart by address alone, and a later dialog may be built where a closed one
    // stood. Forgetting the pointer once the widget is dealt with makes sure the next one is
    // recorded too.
    if (answer_(modal))
        lastOffered_ = nullptr;
}

bool ModalCloser::reject(QWidget* modal)
{
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
    return true;
}

ModalCloser::Answer ModalCloser::pressButton(const QString& text)
{
    return [text](QWidget* modal) {
        auto* message = qobject_cast<QMessageBox*>(modal);
        if (!message)
            return reject(modal);
        for (QAbstractButton* button : message->buttons()) {
            if (plain(button->text()) == text) {
                button->click();
                return true;
            }
        }
        return reject(modal);
    };
}

ModalCloser::Answer ModalCloser::chooseFile(const QString& path)
{
    return [path](QWidget* modal) {
        auto* files = qobject_cast<QFileDialog*>(modal);
        if (!files)
            return reject(modal);
        selectFileName(*files, path);
        // accept is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(files, "accept");
        return true;
    };
}

}  // namespace orvane::test
