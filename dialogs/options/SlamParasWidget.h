#pragma once
// The SLAM tab of the project options: feature count, overlap and restart
// time, bound to the project's own store.

#include "dialogs/settings/SettingPage.h"
#include "framework/core/SPtr.h"

class OrvaneProject;

class SlamParasWidget : public SettingPage {
    Q_OBJECT
public:
    SlamParasWidget(const SPtr<OrvaneProject>& project, QWidget* parent);
    ~SlamParasWidget() override;

private:
    SPtr<OrvaneProject> project_;
};
