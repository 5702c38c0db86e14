// The configuration window: the switches, default styles and texts on one
// tab, the twenty posting and parent accounts on the other. Any change
// enables Apply, which saves the one configuration row, shows it again and
// reloads the program-wide settings.
#pragma once

#include "shell/form.h"

#include <QVector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
namespace widgets {
class MultiLineBox;
}

namespace admin {

class frm_ApplicationConfiguration : public shell::Form {
    Q_OBJECT
public:
    explicit frm_ApplicationConfiguration(QWidget *parent = nullptr);

    QLabel *lbl_Caption;
    QTabWidget *SSTab1;
    QFrame *fm_Control;
    QPushButton *cmd_Ok, *cmd_Close, *cmd_Apply;

    // Tab 1.
    QLineEdit *txt_BackupAlias, *txt_BarCode, *txt_LabReportTopMargin, *txt_LabReportBotttomMargin;
    widgets::MultiLineBox *txt_SMSHeader, *txt_SMSFooter, *txt_Warranty;
    QComboBox *Cbo_OpeningPrintStyle, *Cbo_DefaultCashBookReportStyle, *Cbo_DefaultAcLedgerReportStyle,
        *Cbo_DefaultBalanceSheetReportStyle, *Cbo_DefaultIncomeReportStyle, *Cbo_DefaultPurchasePrintStyle,
        *Cbo_DefaultSalePrintStyle, *Cbo_DefaultPurchaseVoucher, *Cbo_DefaultSaleVoucher, *Cbo_DefaultItemForm,
        *Cbo_DefaultCustomerForm;
    QCheckBox *Chk_AllowDuplicateInAccountsVouchers, *Chk_AllowDuplicateInSystemVouchers,
        *Chk_AddEachDetailEntryInAccountVouchers, *Chk_ModifyBackDateVouchers, *Chk_AutoPrintAccount,
        *Chk_AutoPrintSales;

    // Tab 2: the account boxes by their AppConfig column, each with its
    // title box and its picture button.
    struct AccountRow {
        const char *column;
        QLineEdit *box;
        QLineEdit *title;
        QToolButton *picture;
    };
    QVector<AccountRow> accounts;
    QLineEdit *accountBox(const QString &column) const;

    void FillCombo();
    void ShowConfiguration();
    // Saves, shows the row again and reloads the settings; false, with the
    // window as it was, when a check or the database refused.
    bool ApplyConfiguration();

protected:
    void formLoad() override;
    void formActivate() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void buildSystemTab(QWidget *tab);
    void buildAccountsTab(QWidget *tab);
    void InitConfigurationWindow();
    void changed();
    void lookUpTitle(const AccountRow &row);
    QWidget *controlFor(const char *name) const;
    // The value a control gives its column; refuses (message shown) what
    // cannot be saved.
    bool collectValues(QVector<QVariant> *values);

    bool m_firstActivationDone = false;
    QList<QWidget *> m_selectOnFocus;
    QList<QComboBox *> m_noTyping;
};

} // namespace admin
