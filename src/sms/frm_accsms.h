// The account-wise SMS composer: a bill reminder to a customer, stored and
// queued together, and free text queued to one number or to every customer.
#pragma once

#include "shell/form.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace widgets {
class DataCombo;
class DateBox;
class StatusBar;
} // namespace widgets

namespace sms {

class frm_AccSMS : public shell::Form {
    Q_OBJECT
public:
    explicit frm_AccSMS(QWidget *parent = nullptr);

    QLabel *lbl_Caption, *lbl_Balance, *lbl_StockQty;
    QLineEdit *txt_AccountNo, *txt_CellNo, *txt_ItemCode, *txt_Amount, *txt_Fine;
    widgets::DataCombo *dbc_Account, *dbc_Item;
    widgets::DateBox *dtp_Date, *dtp_DueDate;
    QPlainTextEdit *txt_Body;
    QPushButton *Cmd_Save, *cmd_Close, *Cmd_SendAc, *Cmd_SendAll;
    widgets::StatusBar *stb_Message;

    // The SMS text as it is counted and queued (line breaks CR LF).
    QString bodyText() const;
    void FillCombo();

protected:
    void formLoad() override;
    void formActivate() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void buildControls();
    void RefreshLists();
    void FillItemList();
    void BuildReminderText();
    bool ValidateBill();
    void SaveBill();
    void save();
    void sendToCell();
    void sendToAll();
    void accountNumberTyped();
    void accountChosen();
    void itemCodeTyped();
    void itemChosen();
    void updateCounter();
    void showBalance(qint64 account);
    void searchAccountByNumber();
    void searchItemByCode();

    bool m_firstActivationDone = false;
};

} // namespace sms
