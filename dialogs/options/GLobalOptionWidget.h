#pragma once
// The program's option window over the process-wide store: language, base
// map type, default zoom and map cache size, each showing the value in
// force. Edits reach the store with Apply, which also sends the language and
// map type to the window and the map view as commands and saves the rows'
// values, with what "settings.cfg" in the user folder held already, into
// that file, which the next start reads. Reset moves the rows to their
// defaults; Cancel leaves the store as it was. The window does not delete
// itself when closed.

#include <QStringList>
#include <QWidget>

class SettingPage;

class GLobalOptionWidget : public QWidget {
    Q_OBJECT
public:
    explicit GLobalOptionWidget(QWidget* parent);
    ~GLobalOptionWidget() override;

    // The names of the translation files in "MainWindow.TransFolder" (prefix
    // "MainWindow.TransPrefix" and the ".qm" extension taken off), in the
    // folder's case-blind name order; empty without the folder.
    static QStringList languageList();

protected slots:
    void slotReset();
    void slotCancel();
    // A settings file that cannot be written is shown in a box naming it,
    // and the window stays.
    void slotApply();

private:
    SettingPage* rows_;
};
