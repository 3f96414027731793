#pragma once
// A label, a line edit and a "Browse" button bound to a text variable of the
// process-wide store. The line edit shows the variable's value at
// construction; typing or browsing writes the variable's string value.

#include <QString>
#include <QWidget>

class QLineEdit;

class FileChooseWidget : public QWidget {
    Q_OBJECT
public:
    // mode: 0 one existing file, 1 several files (stored as "[a,b]"), 2 a file
    // to save to, 3 a folder; any other mode makes the button do nothing.
    FileChooseWidget(const QString& name, QWidget* parent, int mode = 0);
    ~FileChooseWidget() override;

    QString varName;
    QLineEdit* lineEdit;
    int mode;

public slots:
    void btnLoad_clicked(bool checked = false);
    void edtFilter_editingFinished();

private:
    QString chooseWithDialog();
    void store(const QString& value);
};
