#pragma once
// The project option window: the SLAM and fusion tabs over the project's own
// store, with Reset, Cancel and Apply. Edits and resets reach the store with
// Apply, which also saves the project file and closes; Cancel and the close
// button leave the store as it was, so a later save of the project keeps its
// values. The window holds the project for as long as it exists and does not
// delete itself when closed.

#include "framework/core/SPtr.h"

#include <QWidget>

class OrvaneProject;
class QPushButton;
class SlamParasWidget;
class TessaraConfigWidget;

class OptionWidget : public QWidget {
    Q_OBJECT
public:
    OptionWidget(const SPtr<OrvaneProject>& project, QWidget* parent);
    ~OptionWidget() override;

    // Embedded in the new-project wizard, whose Finish saves and whose
    // Cancel cancels, the window keeps only its Reset button.
    void hideApplyAndCancel();
    // Writes every row's value into the project's store, as Apply does
    // before it saves.
    void applyAll();

public slots:
    void slotReset();
    // A failed save is shown in a box naming the file, and the window stays.
    void slotApply();
    void slotCancel();

private:
    SPtr<OrvaneProject> project_;
    QPushButton* apply_;
    QPushButton* cancel_;
    SlamParasWidget* slamPage_;
    TessaraConfigWidget* fusionPage_;
};
