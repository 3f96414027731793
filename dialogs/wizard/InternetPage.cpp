/*
 * Asks for the address and port of a stream's sender and stores them in the project's
 * configuration. Both fields are judged in problem(), whose text fills the red label and whose
 * emptiness lets the wizard go on. Each edit refreshes the label and the Next button, and
 * validatePage() checks once more before it writes.
 */
#include "dialogs/wizard/InternetPage.h"

#include "dialogs/layout/LabelColumn.h"
#include "dialogs/wizard/NewWidzard.h"
#include "project/network/PeerAddress.h"
#include "project/project/OrvaneProject.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The page owns the edit and the layout takes over the row, so the caller deletes neither.
QLineEdit* addRow(QVBoxLayout* layout, QLabel* label, const QString& text, QWidget* page)
{
    auto* row = new QHBoxLayout;
    auto* edit = new QLineEdit(text, page);
    row->addWidget(label);
    row->addWidget(edit);
    layout->addLayout(row);
    return edit;
}

}  // namespace

InternetPage::InternetPage(QWidget* parent)
    : ProjectWizardPage(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* addressLabel = new QLabel(tr("IP Address:"), this);
    auto* portLabel = new QLabel(tr("Port:"), this);
    fitLabelColumn({addressLabel, portLabel});
    address_ = addRow(layout, addressLabel, "127.0.0.1", this);
    port_ = addRow(layout, portLabel, "1212", this);
    registerField("ip_address", address_);
    registerField("ip_port", port_);
    problem_ = new QLabel(this);
    problem_->setWordWrap(true);
    problem_->setStyleSheet("color: #b00020");
    problem_->hide();
    layout->addWidget(problem_);
    layout->addStretch();
    // Connected after the default texts are set, so the label stays hidden until the first edit.
    for (QLineEdit* edit : {address_, port_})
        connect(edit, &QLineEdit::textChanged, this, &InternetPage::showProblem);
}

InternetPage::~InternetPage() = default;

int InternetPage::nextId() const
{
    return NewWidzard::OptionsPage;
}

QString InternetPage::problem() const
{
    const QString address = address_->text().trimmed();
    const QString port = port_->text().trimmed();
    // Both fields are checked before returning: an empty address with port "0" gives two lines.
    QStringList problems;
    if (address.isEmpty())
        problems << tr("Enter the host name or IP address of the stream's sender.");
    else if (!isPeerAddress(address))
        problems << tr("\"%1\" is not a host name or an IP address.").arg(address);
    if (peerPortFrom(port) == 0)
        problems << tr("The port must be a number from 1 to 65535.");
    return problems.join('\n');
}

void InternetPage::showProblem()
{
    const QString text = problem();
    problem_->setText(text);
    problem_->setVisible(!text.isEmpty());
    // QWizard asks isComplete() again only on this signal; without it Next would keep its old
    // state.
    emit completeChanged();
}

bool InternetPage::isComplete() const
{
    return problem().isEmpty();
}

bool InternetPage::validatePage()
{
    if (!isComplete()) {
        showProblem();
        return false;
    }
    SPtr<OrvaneProject> made = project();
    made->projectType() = "Internet";
    // Trimmed as in problem(), so " 1212 " passes there and is stored as "1212".
    made->config().Insert("Dataset.IP", field("ip_address").toString().trimmed().toLocal8Bit().toStdString(), true);
    made->config().Insert("Dataset.Port", field("ip_port").toString().trimmed().toLocal8Bit().toStdString(), true);
    return true;
}
