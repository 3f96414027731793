#include "app/HelpPage.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTextBrowser>
#include <QVBoxLayout>

QString helpFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/orvane/help");
}

QUrl helpPageUrl(const QString& languageCode)
{
    for (const QString& code : {languageCode, QString("EN")}) {
        const QString page = expectedHelpPage(code);
        if (!code.isEmpty() && QFileInfo(page).isFile())
            return QUrl::fromLocalFile(page);
    }
    return QUrl();
}

QString expectedHelpPage(const QString& languageCode)
{
    return helpFolder() + "/" + languageCode + "/Home.html";
}

void showHelpInProgram(const QUrl& page, QWidget* parent)
{
    auto* window = new QDialog(parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QCoreApplication::translate("HelpPage", "Orvane Help"));
    auto* layout = new QVBoxLayout(window);
    auto* note = new QLabel(QCoreApplication::translate("HelpPage",
                                                        "No web browser could be opened, so the help page is shown "
                                                        "here. Its file: %1")
                                .arg(page.toLocalFile()),
                            window);
    note->setWordWrap(true);
    note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(note);
    auto* browser = new QTextBrowser(window);
    browser->setSource(page);
    layout->addWidget(browser);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
    QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::close);
    layout->addWidget(buttons);
    window->resize(760, 640);
    window->show();
}
