/*
 * Ties a line edit to one variable of the configuration store, whose name is also the label. Both
 * ways of changing it, typing and browsing, end in store, which writes the text in the local 8-bit
 * encoding. The store is read once, in the constructor, so a later change made elsewhere does not
 * show in the line edit.
 */
#include "app/FileChooseWidget.h"

#include "dialogs/layout/ShownTitle.h"
#include "framework/config/Config.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FileChooseWidget::FileChooseWidget(const QString& name, QWidget* parent, int mode_)
    : QWidget(parent), varName(name), lineEdit(nullptr), mode(mode_)
{
    auto* label = new QLabel(name + ":", this);
    lineEdit = new QLineEdit(
        QString::fromLocal8Bit(Tarnel::Config::Instance().GetString(name.toLocal8Bit().toStdString(), "").c_str()),
        this);
    auto* button = new QPushButton(tr("Browse"), this);
    button->setToolTip(tr("Browse with a FileDialog."));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(label, 0);
    layout->addWidget(lineEdit, 0);
    layout->addWidget(button, 0);
    connect(button, &QPushButton::clicked, this, &FileChooseWidget::btnLoad_clicked);
    connect(lineEdit, &QLineEdit::editingFinished, this, &FileChooseWidget::edtFilter_editingFinished);
}

FileChooseWidget::~FileChooseWidget() = default;

void FileChooseWidget::btnLoad_clicked(bool /*checked*/)
{
    const QString result = chooseWithDialog();
    // A cancelled dialog gives an empty result, and the variable keeps its value.
    if (result.isEmpty())
        return;
    // Stored here because setText does not emit editingFinished.
    store(result);
    lineEdit->setText(result);
}

void FileChooseWidget::edtFilter_editingFinished()
{
    // Runs on Enter or when the focus leaves, not on each key. An emptied line is stored as an
    // empty value.
    store(lineEdit->text());
}

QString FileChooseWidget::chooseWithDialog()
{
    // The filter has a variable of its own: for "Map" it is read from "Map.filter".
    const QString filter = QString::fromLatin1(
        Tarnel::Config::Instance().GetString((varName + ".filter").toLocal8Bit().toStdString(), "Allfile(*.*);;").c_str());
    switch (mode) {
    case 0:
        return QFileDialog::getOpenFileName(this, shownTitle(tr("Open a file.\n")), " ", filter);
    case 1: {
        const QStringList files = QFileDialog::getOpenFileNames(this, shownTitle(tr("Open some files.\n")), " ", filter);
        // Choosing /a/x.jpg and /a/y.jpg gives "[/a/x.jpg,/a/y.jpg]", while cancelling gives an
        // empty string rather than "[]".
        return files.isEmpty() ? QString() : "[" + files.join(',') + "]";
    }
    case 2:
        return QFileDialog::getSaveFileName(this, shownTitle(tr("Save to a file.\n")), " ", filter);
    case 3:
        return QFileDialog::getExistingDirectory(this, shownTitle(tr("Choose a directory.\n")), QString(),
                                                 QFileDialog::ShowDirsOnly);
    default:
        return QString();
    }
}

void FileChooseWidget::store(const QString& value)
{
    Tarnel::Config::Instance().GetString(varName.toLocal8Bit().toStdString(), "") = value.toLocal8Bit().toStdString();
}
