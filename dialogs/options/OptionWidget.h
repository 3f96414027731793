#pragma once
// The project option window: the SLAM and fusion tabs over the project's own
// store, with Reset, Cancel and Apply. Every edit reaches the store at once;
// Apply also writes what resets left pending, saves the project file and
// closes; Cancel only closes. The window holds the project for as long as it
// exists and does not delete itself when closed.

#include "framework/core/SPtr.h"

#include <QWidget>

class OrvaneProject;
class SlamParasWidget;
class TessaraConfigWidget;

class OptionWidget : public QWidget {
    Q_OBJECT
public:
    OptionWidget(const SPtr<OrvaneProject>& project, QWidget* parent);
    ~OptionWidget() override;

public slots:
    void slotReset();
    // A failed save is shown in a box naming the file, and the window stays.
    void slotApply();
    void slotCancel();

private:
    SPtr<OrvaneProject> project_;
    SlamParasWidget* slamPage_;
    TessaraConfigWidget* fusionPage_;
};
