// The toolbar setting: shows or hides the main toolbar and keeps the
// choice per user ("Options"/"ShowMyToolBar").
#pragma once

#include "shell/form.h"

class QCheckBox;
class QLabel;
class QPushButton;
namespace widgets {
class StatusBar;
}

namespace shell {

class frm_RegistryConfigration : public Form {
    Q_OBJECT
public:
    explicit frm_RegistryConfigration(QWidget *parent = nullptr);

    QLabel *lbl_Caption;
    QCheckBox *Chk_ShowMainToolBar;
    QPushButton *cmd_Transfer, *cmd_Close;
    widgets::StatusBar *StatusBar1;

protected:
    void formLoad() override;
    void formActivate() override;

private:
    void updateData();
};

} // namespace shell
