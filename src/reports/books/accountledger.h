// The account ledger: one detail account's posting lines in a session and
// date range, optionally only those carrying one sub party, in four styles;
// C and D print the account like a cash book, its debits as money in.
#pragma once

#include "reports/books/cashbook.h"
#include "shell/reportform.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
namespace widgets {
class DataCombo;
}
namespace chart {
class AccountPicker;
}

namespace books {

enum class LedgerStyle { A, B, C, D };

// Session 0 takes every session; subParty 0 every line of the account.
struct LedgerCriteria {
    qint64 account = 0;
    qint64 subParty = 0;
    qint32 session = 0;
    QDate from, to;
};

// The main rows of a style, or for C and D the debit lines (Received, the
// cash book's money in) and the credit lines (Paid) of its subreports: per
// day and side in C, per line in D.
reportengine::Rows ledgerRows(const LedgerCriteria &c, LedgerStyle style, CashRows which = CashRows::Main);

// A line's place in the ledger's order: its date, voucher and own key.
struct LedgerKey {
    QDate date;
    qint64 voucher = 0;
    qint64 line = 0;
};

// One page of ledgerRows' rows, in their order: at most `size` rows from
// the line after `after` (from the first line without it), read from where
// the last page stopped however deep into the account's lines it is. `next`
// asks for the following page; it is empty on the last page. `opening` is
// the balance brought forward to the page: the ledger's opening and every
// line the ledger shows up to `after` (both sides), the days before the
// key's own from the kept totals. Style C's day totals (a row a day) come
// whole in the first page.
struct LedgerPage {
    reportengine::Rows rows;
    std::optional<LedgerKey> next;
    money::Money opening;
};
LedgerPage ledgerPage(const LedgerCriteria &c, LedgerStyle style, const std::optional<LedgerKey> &after, int size,
                      CashRows which = CashRows::Main);

class frm_rpt_AccountLedgerReport : public shell::ReportForm {
    Q_OBJECT
public:
    frm_rpt_AccountLedgerReport();
    QComboBox *Cbo_Style = nullptr;
    QLineEdit *txt_AccountNo = nullptr;
    widgets::DataCombo *dbc_AccountTitle = nullptr;
    widgets::DataCombo *dbc_Group = nullptr;
    QCheckBox *Chk_HideCompany = nullptr;

    void PopulateAccounts();
    std::optional<LedgerStyle> style() const;
    LedgerCriteria criteria() const;

protected:
    void fillOwnLists() override;
    void setDefaults() override;
    void everyActivation() override;
    bool checkBeforeShow() override;
    void showProcedure() override;

private:
    chart::AccountPicker *m_account = nullptr;
};

} // namespace books
