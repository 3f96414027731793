#pragma once
// The image viewer tab: a combo box of the names in the process-wide table of
// named images above a picture view. Other code publishes a picture under a
// name with setNamedImage; choosing a name shows its picture.

#include "framework/image/GImage.h"

#include <QString>
#include <QWidget>

#include <string>

class QComboBox;
class ShowMatWidget;

class GImageWidet : public QWidget {
    Q_OBJECT
public:
    explicit GImageWidet(QWidget* parent = nullptr);
    ~GImageWidet() override;

    // Stores the picture under the name (adding the name to the combo box the
    // first time) and shows it when the name is the current one.
    virtual bool setNamedImage(const std::string& name, const Tarnel::GImage& image);

    QComboBox* nameCombo;
    ShowMatWidget* matWidget;

public slots:
    void combActivated(QString name);
    // Shows a picture of three 8-bit channels or grey; false for any other
    // type code.
    bool setImage(Tarnel::GImage image);

private:
    // The view wraps these pixels until its next paint; holding them here
    // keeps them alive even when the table's entry is replaced meanwhile.
    Tarnel::GImage shown_;
};
