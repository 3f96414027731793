#pragma once
// A column of setting rows, top-aligned, that are applied and reset together.
// Its rows reach the store only when the page is applied: a window that is
// left without applying (Cancel, its close button, Back in the wizard)
// leaves the store, and so what a later save writes, as it found it.

#include <QList>
#include <QWidget>

class QGridLayout;
class SettingBaseWidget;

class SettingPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingPage(QWidget* parent);
    ~SettingPage() override;

    // The page takes the row as its child, below the rows before it, holds
    // the row's writes until applyAll, and gives all its rows' labels one
    // width.
    void addRow(SettingBaseWidget* row);
    const QList<SettingBaseWidget*>& rows() const { return rows_; }

    void applyAll();
    void resetAll();

private:
    QGridLayout* grid_;
    QList<SettingBaseWidget*> rows_;
};
