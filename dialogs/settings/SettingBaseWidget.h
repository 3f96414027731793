#pragma once
// One form row bound to one key of a configuration store. A row writes the
// text the user gives it into the store at once, or when it is applied;
// building a row only reads.
// The option windows arrange rows, apply them all, reset them all and save.

#include <QString>
#include <QWidget>

#include <string>

class QLabel;

namespace Tarnel {
class Config;
}

class SettingBaseWidget : public QWidget {
    Q_OBJECT
public:
    // The store must outlive the row. The current text starts as the key's
    // text entry (empty without one); no typed value is read or made.
    SettingBaseWidget(Tarnel::Config& store, const std::string& key, const std::string& defaultText,
                      QWidget* parent);
    ~SettingBaseWidget() override;

    const std::string& key() const { return key_; }
    // The row's name in front of its control.
    QLabel* label() const { return label_; }
    const std::string& currentText() const { return currentText_; }
    const std::string& defaultText() const { return defaultText_; }
    // Whether the user's values reach the store at once (the default) or
    // only with slotApply, for a window whose Cancel leaves the store as it
    // was.
    void setWritesAtOnce(bool atOnce) { writesAtOnce_ = atOnce; }

public slots:
    // Takes the value as the current text and, unless writes wait for
    // slotApply, applies it.
    virtual void slotValueUpdated(QString value);
    // Writes the current text when it differs from the key's text entry;
    // that also puts the row's text back over a value another window wrote.
    // The key's typed copies take the written value too.
    virtual void slotApply();
    // Moves the control to the default; subclasses write through their
    // control's signal and end with the default as the current text.
    virtual void slotReset();

protected:
    // Makes the row's label, 100 pixels wide until a page widens its column.
    QLabel* makeLabel(const QString& text);

    Tarnel::Config& store_;

private:
    // The key's entry in the text table, copied under the store's lock.
    std::string textEntry() const;

    std::string key_;
    std::string currentText_;
    std::string defaultText_;
    bool writesAtOnce_ = true;
    QLabel* label_ = nullptr;
};
