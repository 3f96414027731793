#pragma once
// The wizard tests' common ground: folders the window would have set up,
// photos of one camera, and driving the naming page.

#include "dialogs/wizard/NewWidzard.h"
#include "framework/core/SPtr.h"
#include "tests/dialogs/DialogTesting.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class OrvaneFrame;
class QRadioButton;
class QWizardPage;

namespace orvane::test {

class WizardTest : public testing::Test {
protected:
    void SetUp() override;

    // `count` photos of 64 x 48 pixels named photo1.jpg... in `folder`
    // (made when missing), taken by a DJI `model` at a focal length of 4.5 mm,
    // with a GPS fix and the attitude record `xmp`.
    std::vector<std::string> photos(const std::string& folder, const std::string& model = "TestCam", int count = 3,
                                    const std::string& xmp = djiXmp) const;
    static QStringList qpaths(const std::vector<std::string>& paths);

    // Fills the naming page and picks the source ("Images", "IP TCP/UDP").
    static void fillNamePage(NewWidzard& wizard, const QString& name, const QString& folder,
                             const QString& source = "Images");
    // Shows the wizard of a live project named "Live" at its option page.
    void openLiveOptionPage(NewWidzard& wizard) const;
    static QRadioButton* radio(QWidget& root, const QString& text);
    // The project variable's text, or "<none>".
    static std::string variable(NewWidzard& wizard, const std::string& name);
    // The frames of the wizard's project.
    static std::vector<SPtr<OrvaneFrame>> projectFrames(NewWidzard& wizard);
    // The texts of the camera page's eleven parameter fields, in order.
    static QStringList fieldTexts(QWizardPage& page);

    static const std::string djiXmp;
    // The store as this case found it comes back when the case ends.
    StoreScope scope_;
    const std::string createFolder;
    const std::string calibFolder;

public:
    WizardTest();
};

}  // namespace orvane::test
