/*
 * Shows the progress of a tile download in a small fixed-size window. The setters only change what
 * is displayed; whoever runs the download calls them and learns from closed() that the user has
 * ended it.
 */
#include "map/mapcontrol/MapRipForm.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

MapRipForm::MapRipForm(QWidget* parent)
    : QWidget(parent),
      mainlabel_(new QLabel(this)),
      statuslabel_(new QLabel(this)),
      progressBar_(new QProgressBar(this)),
      cancelButton_(new QPushButton(this))
{
    setObjectName(QStringLiteral("MapRipForm"));
    resize(492, 151);
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setHeightForWidth(sizePolicy().hasHeightForWidth());
    setSizePolicy(policy);
    setWindowTitle(tr("MapRipper"));

    mainlabel_->setObjectName(QStringLiteral("mainlabel"));
    mainlabel_->setGeometry(20, 10, 451, 16);
    mainlabel_->setText(tr("Currently ripping from:"));
    statuslabel_->setObjectName(QStringLiteral("statuslabel"));
    statuslabel_->setGeometry(20, 40, 451, 16);
    statuslabel_->setText(tr("Downloading tile"));
    progressBar_->setObjectName(QStringLiteral("progressBar"));
    progressBar_->setGeometry(20, 70, 451, 23);
    progressBar_->setValue(0);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    cancelButton_->setGeometry(400, 110, 75, 23);
    cancelButton_->setText(tr("Cancel"));

    // Cancel closes the window, so it takes the same path through closeEvent as the title bar's
    // button.
    connect(cancelButton_, &QPushButton::clicked, this, &QWidget::close);
}

MapRipForm::~MapRipForm() = default;

// Emits closed() only once the base class has handled the event and it is still accepted; a
// refused close leaves the window open and sends nothing.
void MapRipForm::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

void MapRipForm::SetPercentage(int percentage) { progressBar_->setValue(percentage); }

void MapRipForm::SetProvider(const QString& provider, int zoom)
{
    mainlabel_->setText(tr("Currently ripping from: %1 at Zoom level %2").arg(provider).arg(zoom));
}

// The total comes first in the arguments but second in the text: (200, 5) reads "Downloading tile
// 5 of 200".
void MapRipForm::SetNumberOfTiles(int total, int actual)
{
    statuslabel_->setText(tr("Downloading tile %1 of %2").arg(actual).arg(total));
}
