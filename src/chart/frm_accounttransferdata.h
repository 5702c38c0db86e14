// The account transfer: moves the posting lines of one ledger account, in
// a session and a date range, to another ledger account, in one statement.
#pragma once

#include "chart/utilityform.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace widgets {
class DataCombo;
class DateBox;
class StatusBar;
} // namespace widgets

namespace chart {

class AccountPicker;

class frm_AccountTransferData : public UtilityForm {
    Q_OBJECT
public:
    explicit frm_AccountTransferData(QWidget *parent = nullptr);

    QLabel *lbl_Caption;
    widgets::DataCombo *dbc_Session, *dbc_AccountTitle, *dbc_AccountTitleTo;
    widgets::DateBox *dtp_From, *dtp_To;
    QLineEdit *txt_AccountNo, *txt_AccountNoTo;
    QPushButton *cmd_Transfer, *cmd_Close;
    widgets::StatusBar *StatusBar1;

protected:
    bool load() override;
    void focusOnActivation() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void transfer();
    void fromDateChanged(const QDate &from);
    // Made after the controls, whose events the window sees from the start.
    AccountPicker *m_from = nullptr, *m_to = nullptr;
};

} // namespace chart
