/*
 * Builds the about box once, in the constructor, on a grid whose left column holds the icon and
 * whose other columns hold the texts. The two values that can fail to turn up, the engine's
 * version and the help page, are looked up while the box is being built. A missing version leaves
 * its place in the text empty, and a missing page turns the link into a message. A click on the
 * link goes to openHelpPage, with the box as parent of whatever that opens.
 */
#include "app/AboutDialog.h"

#include "app/HelpPage.h"
#include "framework/config/Config.h"
#include "project/engine/EngineLoader.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {

// Empty when the engine library or its entry is missing; the instance is
// made only to ask and is released at once.
QString engineVersion()
{
    SPtr<OrvaneSystem> engine = createOrvaneSystem();
    return engine ? QString::fromStdString(engine->version()) : QString();
}

QFont aboutFont(int pointSize, int weight)
{
    // setBold sets the weight anew, so the font ends up either normal or bold, whatever finer
    // weight was passed.
    QFont font("Microsoft YaHei", pointSize, weight);
    font.setBold(weight >= QFont::Bold);
    return font;
}

}  // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent)
{
    // Untitled, the box would be named after the program's file.
    setWindowTitle(tr("About Orvane"));
    auto* grid = new QGridLayout(this);
    grid->setSpacing(10);

    auto* icon = new QLabel(this);
    icon->setPixmap(QPixmap(
        QString::fromLocal8Bit(Tarnel::Config::Instance().GetString("MainWindow.IconFolder", "").c_str()) +
        "/orvane.png"));
    grid->addWidget(icon, 0, 0, 4, 1);

    // The inner chain gives "3.2.3". The outer call fills both places in one pass, so a percent
    // sign in the engine's version is not taken for a place to fill.
    auto* version =
        new QLabel(tr("OrvaneGUI %1, SDK %2").arg(QString("%1.%2.%3").arg(3).arg(2).arg(3), engineVersion()), this);
    version->setFont(aboutFont(10, 75));
    grid->addWidget(version, 0, 1, 1, 4);

    grid->addWidget(new QLabel(tr("Encapsulated SLAM and 3D reconstruction techniques"), this), 1, 1, 1, 4);
    grid->addWidget(
        new QLabel(tr("Orvane is made by the Orvane developers: it turns drone imagery into maps while the drone "
                      "flies."),
                   this),
        2, 1, 1, 4);
    grid->addWidget(new QLabel(tr("Related website:"), this), 3, 1, 1, 1);

    const QString code =
        QString::fromStdString(Tarnel::Config::Instance().GetString("MainWindow.LanguageCode", "EN"));
    const QUrl page = helpPageUrl(code);
    QLabel* link = nullptr;
    if (page.isValid()) {
        // One arg call fills both places, the target and the shown text. Escaping keeps a quote or
        // an ampersand in the path from breaking the markup.
        link = new QLabel(QString("<a href=\"%1\">%1</a>").arg(page.toString().toHtmlEscaped()), this);
        link->setTextFormat(Qt::RichText);
        // The label does not open links by itself, so the click arrives here and gets
        // openHelpPage's fallback window.
        connect(link, &QLabel::linkActivated, [this](const QString& address) { openHelpPage(QUrl(address), this); });
    } else {
        // Never a blank line: say where the pages should have been.
        link = new QLabel(tr("The help pages are not installed: %1 is missing.").arg(expectedHelpPage(code)), this);
        // Plain text, so that a path with angle brackets is shown as it is.
        link->setTextFormat(Qt::PlainText);
    }
    grid->addWidget(link, 3, 2, 1, 3);

    auto* disclaimer = new QLabel(tr("THE SOFTWARE IS PROVIDED AS IS, WITHOUT WARRANTY OF ANY KIND,\nEXPRESS OR "
                                     "IMPLIED,INCLUDING BUT NOT LIMITED TO THE WARRANTIES \nOF MERCHANTABILITY, "
                                     "FITNESS FOR A PARTICULAR PURPOSE AND \nNONINFRINGEMENT"),
                                  this);
    disclaimer->setFont(aboutFont(8, 50));
    // Takes rows 4 to 6, which is why the button sits in row 7.
    grid->addWidget(disclaimer, 4, 1, 3, 4);

    auto* close = new QPushButton(tr("close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    grid->addWidget(close, 7, 4, 1, 1);
}

AboutDialog::~AboutDialog() = default;
