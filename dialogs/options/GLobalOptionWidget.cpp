#include "dialogs/options/GLobalOptionWidget.h"

#include "dialogs/settings/NumericWidget.h"
#include "dialogs/settings/SettingBaseWidget.h"
#include "dialogs/settings/SettingPage.h"
#include "dialogs/settings/TypeWidget.h"
#include "framework/commands/Commands.h"
#include "framework/config/Config.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

#include <optional>

namespace {

// Names of the base maps offered, as the map view knows its map types;
// shown by their names in the user's language, which the visualizer's log
// uses too (context "MapType").
const QStringList mapTypes = {QT_TRANSLATE_NOOP("MapType", "GoogleHybridChina"),
                              QT_TRANSLATE_NOOP("MapType", "GoogleMap"),
                              QT_TRANSLATE_NOOP("MapType", "GoogleSatellite"),
                              QT_TRANSLATE_NOOP("MapType", "GoogleHybrid"),
                              QT_TRANSLATE_NOOP("MapType", "GaoDeMap"),
                              QT_TRANSLATE_NOOP("MapType", "GaoDeSatellite"),
                              QT_TRANSLATE_NOOP("MapType", "GoogleMapChina"),
                              QT_TRANSLATE_NOOP("MapType", "GoogleSatelliteChina"),
                              QT_TRANSLATE_NOOP("MapType", "BingSatellite")};

// Set by the command line and the parser at every start: a saved copy would
// override the next start's own values.
const std::set<std::string> startupVariables = {"argc",        "argv",        "argv0",
                                                "ProgramPath", "ProgramName", "Config.ParsingFile",
                                                "Config.ParsingName", "Config.ParsingPath"};

QString storeText(const std::string& name, const std::string& def)
{
    return QString::fromLocal8Bit(Tarnel::Config::Instance().GetString(name, def).c_str());
}

}  // namespace

GLobalOptionWidget::GLobalOptionWidget(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(tr("Orvane Options"));
    setMinimumWidth(420);
    auto* grid = new QGridLayout(this);

    Tarnel::Config& store = Tarnel::Config::Instance();
    rows_ = new SettingPage(this);
    rows_->addRow(new TypeWidget(store, tr("Language"), "MainWindow.Language", languageList(), nullptr));
    rows_->addRow(new TypeWidget(store, tr("MapType"), "MainWindow.MapType", mapTypes, nullptr, "MapType"));
    rows_->addRow(new NumericWidget(store, tr("DefaultZoom"), "MainWindow.DefaultZoom", "", nullptr, 18, 1, 18, 1));
    rows_->addRow(
        new NumericWidget(store, tr("MapCacheSize"), "MainWindow.MapCacheSize", "MB", nullptr, 200, 50, 1024, 1));
    grid->addWidget(rows_, 0, 0, 1, 6);
    grid->setSpacing(0);
    grid->setAlignment(Qt::AlignTop);

    auto* apply = new QPushButton(tr("&Apply"), this);
    auto* reset = new QPushButton(tr("&Reset"), this);
    auto* cancel = new QPushButton(tr("&Cancel"), this);
    connect(apply, &QPushButton::clicked, this, &GLobalOptionWidget::slotApply);
    connect(reset, &QPushButton::clicked, this, &GLobalOptionWidget::slotReset);
    connect(cancel, &QPushButton::clicked, this, &GLobalOptionWidget::slotCancel);
    grid->addWidget(reset, 1, 3);
    grid->addWidget(cancel, 1, 4);
    grid->addWidget(apply, 1, 5);
}

GLobalOptionWidget::~GLobalOptionWidget() = default;

QStringList GLobalOptionWidget::languageList()
{
    const QString folder = storeText("MainWindow.TransFolder", ":/trans");
    const QString prefix = storeText("MainWindow.TransPrefix", "orvane_");
    QStringList names;
    const QDir dir(folder);
    if (!dir.exists())
        return names;
    for (const QFileInfo& entry : dir.entryInfoList()) {
        if (entry.suffix() == "qm")
            names << entry.baseName().remove(prefix);
    }
    return names;
}

void GLobalOptionWidget::slotReset()
{
    rows_->resetAll();
}

void GLobalOptionWidget::slotCancel()
{
    close();
}

void GLobalOptionWidget::slotApply()
{
    rows_->applyAll();
    Tarnel::Config& store = Tarnel::Config::Instance();
    Tarnel::Commands& commands = Tarnel::Commands::Instance();
    // The store's values, which a key outside the rows' choices keeps.
    commands.Call("MainWindow SetLanguage " + store.GetString("MainWindow.Language", ""));
    commands.Call("Visualizer SetMapType " + store.GetString("MainWindow.MapType", ""));

    std::string file =
        store.GetString("MainWindow.UserFolder", (QDir::homePath() + "/orvane").toLocal8Bit().toStdString()) +
        "/settings.cfg";
    // What the user chose here and what the file already held; never the
    // defaults that the data folder, the command line or this installation
    // put into the store, which would pin them for every later start.
    Tarnel::Config settings;
    if (QFileInfo(QString::fromLocal8Bit(file.c_str())).isFile())
        settings.ParseFile(file);
    for (const SettingBaseWidget* row : rows_->rows()) {
        if (const std::optional<std::string> text = store.Text(row->key()))
            settings.Insert(row->key(), *text);
    }
    if (!settings.Save(file, startupVariables)) {
        QMessageBox::warning(this, tr("Orvane Options"),
                             tr("Failed to save the settings file \"%1\".").arg(QString::fromLocal8Bit(file.c_str())));
        return;
    }
    close();
}
