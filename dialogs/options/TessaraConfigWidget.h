#pragma once
// The fusion tab of the project options: coordinate system, warping,
// blending, zoom, cache size and plane-fitting threshold, bound to the
// project's own store.

#include "dialogs/settings/SettingPage.h"
#include "framework/core/SPtr.h"

class OrvaneProject;

class TessaraConfigWidget : public SettingPage {
    Q_OBJECT
public:
    TessaraConfigWidget(const SPtr<OrvaneProject>& project, QWidget* parent);
    ~TessaraConfigWidget() override;

private:
    SPtr<OrvaneProject> project_;
};
