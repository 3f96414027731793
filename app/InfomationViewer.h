#pragma once
// The name/value table of the frame panel. Every row name ever written stays
// (only its value changes); the table lists the rows in name order.

#include "framework/core/MapFrame.h"

#include <QMap>
#include <QString>
#include <QTableWidget>

namespace Tarnel {

class InfomationViewer : public QTableWidget {
    Q_OBJECT
public:
    explicit InfomationViewer(QWidget* parent = nullptr);
    ~InfomationViewer() override;

    void setFrame(const SPtr<MapFrame>& frame);

    // Cell setters for other users: a number shows with 13 significant digits.
    QTableWidgetItem* setValue(int row, int column, double number);
    QTableWidgetItem* setValue(int row, int column, const QString& text);

    QMap<QString, QString> infoRows;

protected:
    void changeEvent(QEvent* event) override;

private:
    // The column titles in the language now installed.
    void retitle();
    void writeRows(MapFrame& frame);
    void showRows();
};

}  // namespace Tarnel
