// The opening balance of one account at a time in the current session, as
// one signed amount, and the session's opening balances printed as an
// account list or by area.
#pragma once

#include "chart/utilityform.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace widgets {
class DataCombo;
class StatusBar;
} // namespace widgets

namespace chart {

class AccountPicker;

class frm_AccOpening : public UtilityForm {
    Q_OBJECT
public:
    explicit frm_AccOpening(QWidget *parent = nullptr);

    QLabel *lbl_Caption, *lbl_CurrentBalance, *lbl_NewBalance;
    QLineEdit *txt_AccountNo, *txt_Balance;
    widgets::DataCombo *dbc_AccountTitle, *dbc_Area;
    QComboBox *Cbo_Style;
    QPushButton *Cmd_Update, *cmd_Close, *Cmd_Print;
    widgets::StatusBar *StatusBar1;

protected:
    bool load() override;
    void focusOnActivation() override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void accountChanged();
    void clearAccount();
    void update();
    void print();
    // Made after the controls, whose events the window sees from the start.
    AccountPicker *m_account = nullptr;
};

} // namespace chart
