/*
 * Builds a window of two setting pages over one project and passes its buttons on to them. Reset
 * and Apply go to both pages in turn; Apply then saves the project and closes the window only if
 * that succeeds. applyAll() stands apart from the save, so that an embedding window can write the
 * rows and save in its own time.
 */
#include "dialogs/options/OptionWidget.h"

#include "dialogs/options/SlamParasWidget.h"
#include "dialogs/options/TessaraConfigWidget.h"
#include "dialogs/progress/ProjectSaving.h"
#include "project/project/OrvaneProject.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

OptionWidget::OptionWidget(const SPtr<OrvaneProject>& project, QWidget* parent)
    : QWidget(parent)
    , project_(project)
{
    setMinimumWidth(600);
    setWindowTitle(tr("Project Options"));

    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    layout->addWidget(tabs);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* reset = new QPushButton(tr("&Reset"), this);
    cancel_ = new QPushButton(tr("&Cancel"), this);
    apply_ = new QPushButton(tr("&Apply"), this);
    for (QPushButton* button : {reset, cancel_, apply_}) {
        button->setFixedWidth(60);
        buttons->addWidget(button, 0, Qt::AlignRight);
    }
    layout->addLayout(buttons);

    slamPage_ = new SlamParasWidget(project_, this);
    fusionPage_ = new TessaraConfigWidget(project_, this);
    tabs->addTab(slamPage_, tr("SLAM"));
    tabs->addTab(fusionPage_, tr("Tessara"));

    connect(apply_, &QPushButton::clicked, this, &OptionWidget::slotApply);
    connect(cancel_, &QPushButton::clicked, this, &OptionWidget::slotCancel);
    connect(reset, &QPushButton::clicked, this, &OptionWidget::slotReset);
}

OptionWidget::~OptionWidget() = default;

void OptionWidget::hideApplyAndCancel()
{
    // Hidden, not deleted: both pointers and their connections stay valid.
    apply_->hide();
    cancel_->hide();
}

void OptionWidget::slotReset()
{
    slamPage_->resetAll();
    fusionPage_->resetAll();
}

void OptionWidget::applyAll()
{
    slamPage_->applyAll();
    fusionPage_->applyAll();
}

void OptionWidget::slotApply()
{
    // The rows must be in the store before the project is saved, or the file would get the old
    // values. A failed save does not take them back: the store keeps the new values, and the
    // window stays open for another try.
    applyAll();
    if (!saveShowingProgress(this, *project_, "")) {
        QMessageBox::warning(this, tr("Project Options"), saveFailureText(*project_, ""));
        return;
    }
    close();
}

void OptionWidget::slotCancel()
{
    close();
}
