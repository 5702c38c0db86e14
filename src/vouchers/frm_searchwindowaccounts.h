// The voucher search window: finds the journal, cash receipt or cash
// payment vouchers by number, session and dates, and hands the one picked
// back to the voucher window that opened it. A new one for every search.
#pragma once

#include "platform/db/recordset.h"
#include "shell/documentform.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace widgets {
class DataCombo;
class DateBox;
class StatusBar;
class TextGrid;
} // namespace widgets

namespace vouchers {

class frm_SearchWindowAccounts : public shell::DocumentSearchWindow {
    Q_OBJECT
public:
    explicit frm_SearchWindowAccounts(qint32 kind, QWidget *parent = nullptr);

    db::Recordset gCurrentRs;

    QLabel *lbl_Caption;
    widgets::DataCombo *dbc_Session, *dbc_BusinessUnit;
    QLineEdit *txt_VNo, *txt_refNo;
    widgets::DateBox *dtp_From, *dtp_To;
    QPushButton *cmd_Clear, *cmd_Show, *Cmd_Cancel;
    widgets::TextGrid *Grid;
    widgets::StatusBar *StatusBar1;

    void RunSearch();
    void PickResult();
    void ClearFilters();

protected:
    void formLoad() override;
    void formActivate() override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void ClearResults();
    bool m_firstActivationDone = false;
    bool m_gridHadFocus = false;
};

} // namespace vouchers
