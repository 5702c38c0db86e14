// The About window: the product, its version and the company profile.
#pragma once

#include "shell/form.h"

class QLabel;
class QPushButton;

namespace shell {

class frm_About : public Form {
    Q_OBJECT
public:
    explicit frm_About(QWidget *parent = nullptr);

    QLabel *lbl_COMPANY, *lbl_COMPANYFooter, *lblVersion;
    QPushButton *cmdOK;

protected:
    void formLoad() override;
    void paintEvent(QPaintEvent *e) override;
};

} // namespace shell
