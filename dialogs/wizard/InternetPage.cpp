#include "dialogs/wizard/InternetPage.h"

#include "dialogs/layout/LabelColumn.h"
#include "dialogs/wizard/NewWidzard.h"
#include "project/project/OrvaneProject.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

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
    registerField("ip_address", addRow(layout, addressLabel, "127.0.0.1", this));
    registerField("ip_port", addRow(layout, portLabel, "1212", this));
}

InternetPage::~InternetPage() = default;

int InternetPage::nextId() const
{
    return NewWidzard::OptionsPage;
}

bool InternetPage::validatePage()
{
    SPtr<OrvaneProject> made = project();
    made->projectType() = "Internet";
    made->config().Insert("Dataset.IP", field("ip_address").toString().trimmed().toLocal8Bit().toStdString(), true);
    made->config().Insert("Dataset.Port", field("ip_port").toString().trimmed().toLocal8Bit().toStdString(), true);
    return true;
}
