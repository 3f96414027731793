#include "app/HelpPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QUrl helpPageUrl(const QString& languageCode)
{
    const QString root = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/orvane/help/");
    for (const QString& code : {languageCode, QString("EN")}) {
        const QString page = root + "/" + code + "/Home.html";
        if (!code.isEmpty() && QFileInfo(page).isFile())
            return QUrl::fromLocalFile(page);
    }
    return QUrl();
}
