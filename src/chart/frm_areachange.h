// Area re-assignment: gives accounts another area, one chosen account, or
// every account of an old area, or one account only when it is in the old
// area.
#pragma once

#include "chart/utilityform.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace widgets {
class DataCombo;
class StatusBar;
} // namespace widgets

namespace chart {

class AccountPicker;

class frm_AreaChange : public UtilityForm {
    Q_OBJECT
public:
    explicit frm_AreaChange(QWidget *parent = nullptr);

    QLabel *lbl_Caption, *lbl_Area;
    widgets::DataCombo *dbc_Area, *dbc_AreaO, *dbc_AccountTitle;
    QLineEdit *txt_AccountNo;
    QPushButton *Cmd_Update, *cmd_Close;
    widgets::StatusBar *StatusBar1;

protected:
    bool load() override;
    void focusOnActivation() override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void update();
    void showOldArea();
    // Made after the controls, whose events the window sees from the start.
    AccountPicker *m_account = nullptr;
};

} // namespace chart
