#include "dialogs/wizard/InternetPage.h"

#include "dialogs/wizard/NewWidzard.h"
#include "project/project/OrvaneProject.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QLineEdit* addRow(QVBoxLayout* layout, const QString& label, const QString& text, QWidget* page)
{
    auto* row = new QHBoxLayout;
    auto* name = new QLabel(label, page);
    name->setFixedWidth(100);
    auto* edit = new QLineEdit(text, page);
    row->addWidget(name);
    row->addWidget(edit);
    layout->addLayout(row);
    return edit;
}

}  // namespace

InternetPage::InternetPage(QWidget* parent)
    : ProjectWizardPage(parent)
{
    auto* layout = new QVBoxLayout(this);
    registerField("ip_address", addRow(layout, tr("IP Address:"), "127.0.0.1", this));
    registerField("ip_port", addRow(layout, tr("Port:"), "1212", this));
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
