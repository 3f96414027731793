#pragma once
// The project option window: the SLAM and fusion tabs over the project's own
// store, with Reset, Cancel and Apply. Every edit reaches the store at once;
// Apply also writes what resets left pending, saves the project file and
// closes; Cancel only closes. The window holds the project for as long as it
// exists and does not delete itself when closed.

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
