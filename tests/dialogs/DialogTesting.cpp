/*
 * Lets dialog tests work with the process-wide command registry and settings store, and operates
 * dialogs as a user would. Commands reach a recorder that keeps them as lines of text. A
 * StoreScope copies the settings when it is made and puts them back when it ends, so it has to
 * enclose the code that changes them. The choosers return answers that run later, when a modal
 * window is up, and reject one that is not a file dialog.
 */
#include "tests/dialogs/DialogTesting.h"

#include "framework/commands/Commands.h"
#include "framework/config/Config.h"
#include "tests/project/dataset/TaggedJpeg.h"
#include "tests/support/TestEnv.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace orvane::test {

// The first call registers one recorder for both command names, so it has to come before the
// commands a test wants to see. The recorder is never deleted, as the registry is given its plain
// address.
CommandRecorder& CommandRecorder::instance()
{
    static CommandRecorder* recorder = [] {
        auto* made = new CommandRecorder;
        Tarnel::Commands::Instance().RegisterCommand("MainWindow", &CommandRecorder::record, made);
        Tarnel::Commands::Instance().RegisterCommand("Visualizer", &CommandRecorder::record, made);
        return made;
    }();
    return *recorder;
}

// The registry hands back the address given at registration as the first argument. "MainWindow"
// with "Calibrator a.txt" is noted as "MainWindow Calibrator a.txt", and then the calibrator hook,
// if one is set, receives "a.txt".
void CommandRecorder::record(void* recorder, std::string command, std::string parameters)
{
    auto* self = static_cast<CommandRecorder*>(recorder);
    self->lines_.push_back(parameters.empty() ? command : command + " " + parameters);
    const std::string calibrator = "Calibrator ";
    if (command == "MainWindow" && parameters.rfind(calibrator, 0) == 0 && self->calibrator)
        self->calibrator(parameters.substr(calibrator.size()));
}

namespace {

template <typename T>
std::map<std::string, T> copyOf(Tarnel::ConfigWithType<T>& table)
{
    std::lock_guard<std::mutex> lock(table.mutex);
    return table.values;
}

template <typename T>
void putBack(Tarnel::ConfigWithType<T>& table, const std::map<std::string, T>& values)
{
    for (const auto& [name, value] : values)
        table.Set(name, value);
}

}  // namespace

StoreScope::StoreScope()
{
    Tarnel::Config& store = Tarnel::Config::Instance();
    {
        // Held only for the text table; the typed tables are then copied one at a time, each under
        // its own lock.
        std::lock_guard<std::mutex> lock(store.dataMutex);
        texts_ = store.textTable;
    }
    ints_ = copyOf(store.intTable);
    doubles_ = copyOf(store.doubleTable);
    strings_ = copyOf(store.stringTable);
}

StoreScope::~StoreScope()
{
    Tarnel::Config& store = Tarnel::Config::Instance();
    // Names are collected first and erased after the loop, since erasing an entry while the table
    // is being walked could break the iteration.
    std::vector<std::string> added;
    {
        std::lock_guard<std::mutex> lock(store.dataMutex);
        for (const auto& [name, text] : store.textTable) {
            if (!texts_.count(name))
                added.push_back(name);
        }
    }
    for (const std::string& name : added)
        store.Erase(name);
    // Replaced texts re-type the copies of their names; the typed values
    // held before then go back over them.
    for (const auto& [name, text] : texts_)
        store.Insert(name, text);
    putBack(store.intTable, ints_);
    putBack(store.doubleTable, doubles_);
    putBack(store.stringTable, strings_);
}

void setStoreText(const std::string& name, const std::string& text)
{
    Tarnel::Config& store = Tarnel::Config::Instance();
    if (store.Insert(name, text))
        store.Insert(name, text);
}

// Changes only typed copies that already exist and leaves the text table alone. "12.5" becomes 12
// in the int table and 12.5 in the double table; text that is no number becomes 0.
void resetTypedCopies(const std::string& name, const std::string& freshText)
{
    Tarnel::Config& store = Tarnel::Config::Instance();
    if (store.stringTable.Exist(name))
        store.stringTable.Set(name, freshText);
    if (store.intTable.Exist(name))
        store.intTable.Set(name, std::atoi(freshText.c_str()));
    if (store.doubleTable.Exist(name))
        store.doubleTable.Set(name, std::atof(freshText.c_str()));
}

void clickButton(QWidget* root, const QString& text)
{
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        // The '&' that marks a shortcut is removed from a copy of the label, so "&Open" matches
        // "Open". The first match at any depth is clicked.
        if (button->text().remove('&') == text) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString();
}

ModalCloser::Answer chooseFolder(const QString& folder)
{
    // The folder is captured by value because the answer runs after chooseFolder has returned.
    return [folder](QWidget* modal) {
        auto* files = qobject_cast<QFileDialog*>(modal);
        if (!files)
            return ModalCloser::reject(modal);
        files->setDirectory(folder);
        // The name field may still hold the start folder's name, which would
        // be taken as a folder below the chosen one.
        if (auto* name = files->findChild<QLineEdit*>("fileNameEdit"))
            name->clear();
        // Queued, so the dialog closes from its event loop once this answer has returned. Going by
        // name also reaches accept(), which is protected in QFileDialog.
        QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
        return true;
    };
}

ModalCloser::Answer chooseFiles(const QString& folder, const QStringList& names)
{
    // The names a.jpg and b.jpg are typed as "a.jpg" "b.jpg", the form in which Qt's dialog takes
    // several files.
    return [folder, names](QWidget* modal) {
        auto* files = qobject_cast<QFileDialog*>(modal);
        if (!files)
            return ModalCloser::reject(modal);
        files->setDirectory(folder);
        // Several names go into the name field, each in quotes.
        if (auto* name = files->findChild<QLineEdit*>("fileNameEdit"))
            name->setText('"' + names.join("\" \"") + '"');
        QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
        return true;
    };
}

// Reads the "value" attribute of the element at `path` below "project"; a missing element or
// attribute gives an empty string, the same as an empty value.
std::string projectFileValue(const std::string& file, const std::string& path)
{
    // A project file has two top-level elements, "project" and "images";
    // xmllint reads them inside one root.
    const std::string text = readFile(file);
    const std::string wrapped = file + ".wrapped";
    // Drops the first line, as an XML declaration is not allowed inside an element. In a text
    // without a line feed, npos + 1 wraps to 0 and the whole text is kept.
    writeFile(wrapped, "<file>" + text.substr(text.find('\n') + 1) + "</file>");
    std::string value =
        runCommand("xmllint --xpath 'string(/file/project/" + path + "/@value)' " + shellQuoted(wrapped)).output;
    // Removes the line feed that xmllint prints after the value, and no more than one.
    if (!value.empty() && value.back() == '\n')
        value.pop_back();
    return value;
}

std::vector<std::string> makePhotos(const std::string& folder, const std::vector<std::string>& names, int width,
                                    int height, const std::string& exiftoolArgs, const std::string& xmpAttributes)
{
    std::vector<std::string> paths;
    for (const std::string& name : names)
        paths.push_back(folder + "/" + name);
    // front() on an empty vector is undefined, so a call without names ends here and writes
    // nothing.
    if (paths.empty())
        return paths;
    makeTaggedJpeg(paths.front(), width, height, exiftoolArgs, xmpAttributes);
    // The other photos are plain copies of the first, tags included. QFile::copy does not
    // overwrite, so a name given twice or a file already there fails the test.
    for (size_t i = 1; i < paths.size(); ++i)
        EXPECT_TRUE(
            QFile::copy(QString::fromLocal8Bit(paths.front().c_str()), QString::fromLocal8Bit(paths[i].c_str())));
    return paths;
}

}  // namespace orvane::test
