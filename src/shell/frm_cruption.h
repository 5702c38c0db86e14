// The scrambler's test bench: scrambles a text at width 20 or restores
// one. Nothing opens it.
#pragma once

#include "shell/form.h"

class QLineEdit;
class QPushButton;

namespace shell {

class frm_Cruption : public Form {
    Q_OBJECT
public:
    explicit frm_Cruption(QWidget *parent = nullptr);

    QLineEdit *txt_String, *txt_Result;
    QPushButton *cmdCruption, *cmdDecruption;

protected:
    void formLoad() override;
    void formActivate() override;
    void keyPressEvent(QKeyEvent *e) override;
};

} // namespace shell
