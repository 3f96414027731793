/*
 * Finds the help page for a language and opens it. The address comes from helpPageUrl, which
 * checks that the file exists, while expectedHelpPage only puts the path together. Opening tries
 * the desktop first and falls back to a window of the program's own.
 */
#include "app/HelpPage.h"

#include "framework/config/ProgramPath.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

QString helpFolder()
{
    // cleanPath folds the "..", so a program in /opt/bin gets /opt/share/orvane/help, a path fit
    // to show to the user.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/" + Tarnel::shareFolderFromProgram() + "/help");
}

// The page in a plain browser window of the program's own, for a desktop
// without a web browser. The window names the page's file and deletes
// itself when closed.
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
    // Lets the user copy the file's path.
    note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(note);
    auto* browser = new QTextBrowser(window);
    browser->setSource(page);
    layout->addWidget(browser);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
    // The Close button has the reject role, so its click arrives as rejected.
    QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::close);
    layout->addWidget(buttons);
    window->resize(760, 640);
    // Does not block: the caller goes on while the window is open.
    window->show();
}

}  // namespace

QUrl helpPageUrl(const QString& languageCode)
{
    // With "DE" missing and "EN" installed, the second round returns the English page. An empty
    // code is skipped, since its path would lack the language folder.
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

void openHelpPage(const QUrl& page, QWidget* parent)
{
    if (!QDesktopServices::openUrl(page))
        showHelpInProgram(page, parent);
}
