#include "dialogs/settings/TypeWidget.h"

#include "framework/config/Config.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>

TypeWidget::TypeWidget(Tarnel::Config& store, const QString& label, const std::string& key,
                       const QStringList& choices, QWidget* parent, const char* shownIn)
    : SettingBaseWidget(store, key, choices.isEmpty() ? std::string() : choices.first().toLocal8Bit().toStdString(),
                        parent)
{
    auto* layout = new QGridLayout(this);
    combo_ = new QComboBox(this);

    // Each item holds the stored text beside the name it shows.
    const auto addChoice = [this, shownIn](const QString& choice) {
        combo_->addItem(shownIn ? QCoreApplication::translate(shownIn, choice.toUtf8().constData()) : choice, choice);
    };
    const std::string value = store_.GetString(key, defaultText());
    bool offered = false;
    for (const QString& choice : choices) {
        addChoice(choice);
        // The last equal choice wins, as a later setCurrentIndex would.
        if (choice.toLocal8Bit().toStdString() == value) {
            combo_->setCurrentIndex(combo_->count() - 1);
            offered = true;
        }
    }
    // The value in force is shown, also one the choices lack (a map type
    // named in the settings file): the box never shows another.
    if (!offered && !value.empty() && !choices.isEmpty()) {
        addChoice(QString::fromLocal8Bit(value.c_str()));
        combo_->setCurrentIndex(combo_->count() - 1);
    }

    layout->addWidget(makeLabel(label), 0, 0);
    layout->addWidget(combo_, 0, 1, 1, 3);
    layout->setContentsMargins(3, 3, 3, 3);
    // Connected only now, so that building the row writes nothing.
    connect(combo_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (index >= 0)
            slotValueUpdated(combo_->itemData(index).toString());
    });
}

TypeWidget::~TypeWidget() = default;

void TypeWidget::slotReset()
{
    // Without choices there is no default to move to, and an empty text
    // must not replace what the store holds.
    if (combo_->count() == 0)
        return;
    combo_->setCurrentIndex(0);
    SettingBaseWidget::slotReset();
}
