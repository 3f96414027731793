/*
 * Lists a frame's data as rows of name and value. setFrame first writes the values into infoRows
 * by name, then brings the table in line with it. Names are added or overwritten there but not
 * removed, so a value the new frame lacks keeps what an earlier frame wrote, until the owner
 * clears both the map and the rows.
 */
#include "app/InfomationViewer.h"

#include <QEvent>
#include <QHeaderView>

namespace Tarnel {

namespace {

QString number(double value)
{
    // Thirteen significant digits: 1500000000.123456 becomes 1500000000.123, which keeps the
    // milliseconds of such a time.
    return QString("%1").arg(value, 0, 'g', 13);
}

QString triple(const Point3d& p)
{
    return QString("%1,%2,%3").arg(number(p.x), number(p.y), number(p.z));
}

}  // namespace

InfomationViewer::InfomationViewer(QWidget* parent) : QTableWidget(parent)
{
    setColumnCount(2);
    retitle();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

InfomationViewer::~InfomationViewer() = default;

void InfomationViewer::retitle()
{
    setHorizontalHeaderLabels({tr("name"), tr("value")});
}

void InfomationViewer::changeEvent(QEvent* event)
{
    // The header labels are plain texts translated when set, so a new language needs them set
    // again.
    if (event->type() == QEvent::LanguageChange)
        retitle();
    QTableWidget::changeEvent(event);
}

void InfomationViewer::setFrame(const SPtr<MapFrame>& frame)
{
    if (!frame)
        return;
    writeRows(*frame);
    showRows();
}

void InfomationViewer::writeRows(MapFrame& frame)
{
    infoRows["id"] = QString::number(qulonglong(frame._id));
    infoRows["type"] = QString::fromStdString(frame.type());
    infoRows["timestamp"] = number(frame._timestamp);
    const int cameras = frame.cameraNum();
    // A count of zero writes no row, here and for the IMU and GPS counts below.
    if (cameras != 0)
        infoRows["cameraNum"] = QString::number(cameras);
    for (int i = 0; i < cameras; ++i) {
        infoRows[QString("Camera%1.Channels").arg(i)] = QString::number(frame.imageChannels(i));
        infoRows[QString("Camera%1.Info").arg(i)] = QString::fromLocal8Bit(frame.camera(i).info().c_str());
    }

    // Shared by the reads below; it is used only after a getter has returned true.
    Point3d value;
    const int imus = frame.IMUNum();
    if (imus != 0)
        infoRows["IMUNum"] = QString::number(imus);
    for (int i = 0; i < imus; ++i) {
        if (frame.pitchYawRoll(value, i))
            infoRows[QString("IMU%1.PitchYawRoll").arg(i)] = triple(value);
        if (frame.PYRSigma(value, i))
            infoRows[QString("IMU%1.PYRSigma").arg(i)] = triple(value);
    }
    const int fixes = frame.GPSNum();
    if (fixes != 0)
        infoRows["GPSNum"] = QString::number(fixes);
    for (int i = 0; i < fixes; ++i) {
        if (frame.lonLatAlt(value, i))
            infoRows[QString("GPS%1.LonLatAlt").arg(i)] = triple(value);
        if (frame.lonLatAltSigma(value, i))
            infoRows[QString("GPS%1.LonLatAltSigma").arg(i)] = triple(value);
    }
}

void InfomationViewer::showRows()
{
    // Since names are only added between clearings, an equal count means the same names, and the
    // value column alone is updated. The value is looked up by the name in the row, not by
    // position.
    if (rowCount() == infoRows.size()) {
        for (int r = 0; r < rowCount(); ++r) {
            const QTableWidgetItem* name = item(r, 0);
            if (name)
                setValue(r, 1, infoRows.value(name->text()));
        }
        return;
    }
    // A new name may fall between old ones and shift the rows after it, so both columns are
    // written again.
    setRowCount(infoRows.size());
    int r = 0;
    for (auto it = infoRows.cbegin(); it != infoRows.cend(); ++it, ++r) {
        // Editable alone: neither enabled nor selectable, drawn greyed.
        setValue(r, 0, it.key())->setFlags(Qt::ItemIsEditable);
        setValue(r, 1, it.value())->setFlags(Qt::ItemIsEditable);
    }
}

QTableWidgetItem* InfomationViewer::setValue(int row, int column, double value)
{
    return setValue(row, column, number(value));
}

QTableWidgetItem* InfomationViewer::setValue(int row, int column, const QString& text)
{
    QTableWidgetItem* cell = item(row, column);
    if (!cell) {
        // setItem gives the cell to the table, which deletes it.
        cell = new QTableWidgetItem(text, 0);
        setItem(row, column, cell);
    } else {
        // Reusing the cell keeps the flags set when its row was made.
        cell->setText(text);
    }
    return cell;
}

}  // namespace Tarnel
