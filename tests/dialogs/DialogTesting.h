#pragma once
// Helpers of the dialog tests: the window's and the map view's commands
// recorded instead of run, buttons pressed by their text, and geotagged
// photos made with exiftool.

#include "tests/support/gui/ModalCloser.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

class QWidget;

// Texts in failed expectations, also inside lists.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace orvane::test {

// Stands in for the main window and the visualizer: every "MainWindow" and
// "Visualizer" command is kept as "<command> <parameters>" (the command
// alone without parameters). Registered on
// first use and kept for the process, as the command registry requires.
class CommandRecorder {
public:
    static CommandRecorder& instance();

    const std::vector<std::string>& lines() const { return lines_; }
    // Forgets the lines and the calibrator of earlier cases of the program.
    void clear()
    {
        lines_.clear();
        calibrator = nullptr;
    }
    // Runs for every "MainWindow Calibrator" after it was recorded, with
    // the parameter text, as the calibration program would.
    std::function<void(const std::string& parameters)> calibrator;

private:
    CommandRecorder() = default;
    static void record(void* recorder, std::string command, std::string parameters);

    std::vector<std::string> lines_;
};

// Puts the process-wide store back, when it goes, as it was when it was
// made: every text, and the value of every typed copy it held then. A typed
// copy made meanwhile stays (code may hold a reference to it) and takes the
// text its name then has, if any. So a case that changes the store leaves
// it as it found it for the next case of the same process; such a case
// gives the names it relies on their text with setStoreText.
class StoreScope {
public:
    StoreScope();
    ~StoreScope();
    StoreScope(const StoreScope&) = delete;
    StoreScope& operator=(const StoreScope&) = delete;

private:
    std::map<std::string, std::string> texts_;
    std::map<std::string, int> ints_;
    std::map<std::string, double> doubles_;
    std::map<std::string, std::string> strings_;
};

// Gives a name of the process-wide store its text as a setting row does:
// typed copies of the name that an earlier case made take it too (a name's
// first text alone leaves them as they are).
void setStoreText(const std::string& name, const std::string& text);

// Typed copies of a name that an earlier case of the process made (and a
// StoreScope leaves in place) take the value a first lookup in a fresh
// program gives them: freshText, converted.
void resetTypedCopies(const std::string& name, const std::string& freshText);

// Clicks the button below `root` whose text, without '&', is `text`; fails
// the test when there is none.
void clickButton(QWidget* root, const QString& text);

// Accepts a folder dialog with this folder chosen; other boxes are rejected.
ModalCloser::Answer chooseFolder(const QString& folder);

// Accepts a file dialog with these files of the folder chosen; other boxes
// are rejected.
ModalCloser::Answer chooseFiles(const QString& folder, const QStringList& names);

// The "value" of the element at `path` ("Tessara/CacheMB") below "project"
// in a project file, read by xmllint; empty when there is none.
std::string projectFileValue(const std::string& file, const std::string& path);

// JPEGs of width x height named `names` in `folder`, all tagged alike by
// one exiftool run (`exiftoolArgs`, `xmpAttributes` as makeTaggedJpeg takes
// them); returns their paths.
std::vector<std::string> makePhotos(const std::string& folder, const std::vector<std::string>& names, int width,
                                    int height, const std::string& exiftoolArgs,
                                    const std::string& xmpAttributes = std::string());

}  // namespace orvane::test
