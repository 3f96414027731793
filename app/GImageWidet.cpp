/*
 * Shows one picture out of a process-wide table of named ones. setNamedImage writes the table and,
 * if that name is the current one, shows the picture at once. Choosing a name in the combo box
 * reads the picture back from the table. Both ways end in setImage, which wraps the pixels without
 * copying them.
 */
#include "app/GImageWidet.h"

#include "app/ImageWidgets.h"
#include "app/ImageWrap.h"
#include "framework/config/ConfigWithType.h"

#include <QComboBox>
#include <QIcon>
#include <QVBoxLayout>

namespace {

Tarnel::ConfigWithType<Tarnel::GImage>& namedImages()
{
    return Tarnel::ConfigWithType<Tarnel::GImage>::Instance();
}

}  // namespace

GImageWidet::GImageWidet(QWidget* parent) : QWidget(parent)
{
    nameCombo = new QComboBox(this);
    matWidget = new ShowMatWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nameCombo, 0);
    layout->addWidget(matWidget, 0);
    connect(nameCombo, &QComboBox::textActivated, this, &GImageWidet::combActivated);
}

GImageWidet::~GImageWidet() = default;

bool GImageWidet::setImage(Tarnel::GImage image)
{
    // Type 24 is turned away here, although displayFormat knows it.
    if (image.type != 16 && image.type != 0)
        return false;
    const QImage wrapped = wrapForDisplay(image);
    // An empty picture of an accepted type leaves the old one on view and still returns true.
    if (!wrapped.isNull()) {
        shown_ = image;
        matWidget->image = wrapped;
        matWidget->imageChanged = true;
        matWidget->update();
    }
    return true;
}

void GImageWidet::combActivated(QString name)
{
    nameCombo->setEditText(name);
    setImage(namedImages().Get(name.toLocal8Bit().toStdString()));
}

bool GImageWidet::setNamedImage(const std::string& name, const Tarnel::GImage& image)
{
    auto& table = namedImages();
    {
        // Covers the check for a new name and the write, so the two stay one step for other users
        // of this lock.
        std::lock_guard<std::mutex> lock(table.mutex);
        if (!table.values.count(name)) {
            const QString text = QString::fromLocal8Bit(name.c_str());
            nameCombo->addItem(QIcon(), text);
            if (nameCombo->currentText().isEmpty())
                nameCombo->setEditText(text);
        }
        table.values[name] = image;
    }
    // An empty picture is stored but not shown.
    if (nameCombo->currentText().toLocal8Bit().toStdString() == name && !image.empty())
        return setImage(image);
    return true;
}
