#pragma once
// Answers the modal boxes and dialogs that code under test opens, and keeps
// what they said. While a closer lives, the GUI thread's event loop (also the
// nested one of QDialog::exec) looks for an active modal widget every few
// milliseconds and hands it to the answer function; the default answer
// rejects a dialog and closes any other widget. Progress dialogs are recorded
// but left alone, since rejecting one cancels the work it shows.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QFileDialog;
class QTimer;
class QWidget;

namespace orvane::test {

struct ModalSeen {
    QString className;    // for example "QMessageBox"
    QString title;        // window title
    QString text;         // a message box's text, else empty
    QStringList buttons;  // a message box's button texts
};

class ModalCloser : public QObject {
public:
    // Returns true when it dealt with the widget; false leaves it open and
    // it is offered again at the next look.
    using Answer = std::function<bool(QWidget* modal)>;

    explicit ModalCloser(Answer answer = Answer());
    ~ModalCloser() override;

    const std::vector<ModalSeen>& seen() const { return seen_; }
    // The same without the progress dialogs, which long work shows or not by
    // how fast the machine is.
    std::vector<ModalSeen> seenWithoutProgress() const;
    // Text of every seen box, for messages in failed expectations.
    QString describe() const;

    // Answers that fit most tests.
    static bool reject(QWidget* modal);
    // Presses the message-box button with this text (mnemonic '&' ignored).
    static Answer pressButton(const QString& text);
    // Accepts a file dialog with this file chosen; other boxes are rejected.
    static Answer chooseFile(const QString& path);
    // Puts the file's folder and name into a file dialog, ready to accept.
    static void selectFileName(QFileDialog& files, const QString& path);

private:
    void look();

    Answer answer_;
    QTimer* timer_;
    QWidget* lastOffered_ = nullptr;
    std::vector<ModalSeen> seen_;
};

}  // namespace orvane::test
