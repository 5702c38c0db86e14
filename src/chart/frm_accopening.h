// The opening balance of one account at a time in the current session, as
// one signed amount, and the session's opening balances printed as an
// account list or by area.
#pragma once

#include "shell/form.h"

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

class frm_AccOpening : public shell::Form {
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
    void formLoad() override;
    void formActivate() override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool firstActivation();
    void accountChanged();
    void clearAccount();
    void update();
    void print();
    AccountPicker *m_account;
    bool m_loaded = false;
};

} // namespace chart
