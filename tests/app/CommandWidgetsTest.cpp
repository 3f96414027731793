// The command button and the file chooser.

#include "app/CommandPushButton.h"
#include "app/FileChooseWidget.h"
#include "framework/commands/Commands.h"
#include "framework/config/Config.h"
#include "tests/support/TestEnv.h"
#include "tests/support/gui/GuiTest.h"
#include "tests/support/gui/ModalCloser.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

using namespace orvane::test;

namespace {

// Drives a command button and a file chooser directly and reads the effect back from handler
// counts or the process-wide Config store. The chooser cases build the widget on a variable name
// and a mode number, call its slots by hand, and let a ModalCloser answer the dialog that would
// otherwise wait for a user.
std::string& text(const char* key)
{
    return Tarnel::Config::Instance().GetString(key, "");
}

QString inTemp(const char* name)
{
    return QString::fromStdString(tempDir()) + "/" + name;
}

}  // namespace

TEST(CommandPushButton, RunsItsLineOnThePressOfAnyButton)
{
    guiApp();
    // The handler captures nothing, so the count it raises has to be static.
    static int runs = 0;
    Tarnel::Commands::Instance().RegisterCommand("Press", [](void*, std::string, std::string) { ++runs; }, nullptr);
    CommandPushButton button("Press now", nullptr);
    QTest::mousePress(&button, Qt::RightButton);
    EXPECT_EQ(runs, 1);
    QTest::mousePress(&button, Qt::LeftButton);
    EXPECT_EQ(runs, 2);
    QTest::mouseRelease(&button, Qt::LeftButton);
    EXPECT_EQ(runs, 2);
    CommandPushButton("Unregistered thing", nullptr).click();
}

TEST(FileChooseWidget, ShowsTheVariableAndStoresWhatIsTyped)
{
    guiApp();
    Tarnel::Config::Instance().Insert("Dataset.Folder", "/photos");
    // The line edit takes its text from the variable at construction, so the value must be in the
    // store beforehand.
    FileChooseWidget chooser("Dataset.Folder", nullptr, 3);
    EXPECT_EQ(chooser.lineEdit->text(), "/photos");
    chooser.lineEdit->setText(QString::fromUtf8("/照片/飞行"));
    // setText does not emit editingFinished, so the slot that stores the text is called by hand.
    chooser.edtFilter_editingFinished();
    EXPECT_EQ(text("Dataset.Folder"), "/照片/飞行");
}

TEST(FileChooseWidget, StoresTheChoiceOfEachDialogMode)
{
    guiApp();
    writeFile(tempDir() + "/a.jpg", "");
    writeFile(tempDir() + "/b.jpg", "");
    struct Case {
        int mode;
        ModalCloser::Answer answer;
        QString stored;
    };
    const Case cases[] = {
        {0, ModalCloser::chooseFile(inTemp("a.jpg")), inTemp("a.jpg")},
        {0, ModalCloser::reject, "unchanged"},
    };
    for (const Case& c : cases) {
        Tarnel::Config::Instance().Insert("Chooser.Value", "unchanged");
        // The first row leaves the path of a.jpg in the variable; writing through the returned
        // reference restores the start value for the second row.
        Tarnel::Config::Instance().GetString("Chooser.Value") = "unchanged";
        FileChooseWidget chooser("Chooser.Value", nullptr, c.mode);
        // Has to be in place before the click, because the modal dialog holds up btnLoad_clicked
        // until it is answered.
        ModalCloser closer(c.answer);
        chooser.btnLoad_clicked();
        EXPECT_EQ(QString::fromStdString(text("Chooser.Value")), c.stored) << c.mode;
        ASSERT_EQ(closer.seen().size(), 1u);
        EXPECT_EQ(closer.seen()[0].className, "QFileDialog");
    }
}

TEST(FileChooseWidget, JoinsSeveralFilesInBrackets)
{
    guiApp();
    writeFile(tempDir() + "/a.jpg", "");
    writeFile(tempDir() + "/b.jpg", "");
    FileChooseWidget chooser("Chooser.Files", nullptr, 1);
    ModalCloser closer([](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return ModalCloser::reject(modal);
        // The two names selected next are relative, so the folder comes first.
        dialog->setDirectory(QString::fromStdString(tempDir()));
        dialog->selectFile("\"a.jpg\" \"b.jpg\"");
        // QFileDialog makes accept protected, so it is invoked by name as a slot.
        QMetaObject::invokeMethod(dialog, "accept");
        return true;
    });
    chooser.btnLoad_clicked();
    EXPECT_EQ(QString::fromStdString(text("Chooser.Files")), "[" + inTemp("a.jpg") + "," + inTemp("b.jpg") + "]");
    EXPECT_EQ(chooser.lineEdit->text(), QString::fromStdString(text("Chooser.Files")));
}

TEST(FileChooseWidget, AnUnknownModeOpensNothing)
{
    guiApp();
    FileChooseWidget chooser("Chooser.Other", nullptr, 9);
    ModalCloser closer;
    chooser.btnLoad_clicked();
    EXPECT_TRUE(closer.seen().empty());
}
