// What the four voucher windows share on top of the document frame: the
// prerequisites, the session list Go looks in, the business-unit list, the
// title label, the navigation query, reading the header, the keys of an
// account's number box, and placing controls at twips positions.
// LineVoucherForm adds the entry line and the lines grid of the journal
// and cash vouchers.
#pragma once

#include "shell/documentform.h"
#include "shell/flagup.h"
#include "vouchers/voucherrules.h"

#include <QFont>
#include <QHash>
#include <functional>
#include <initializer_list>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
namespace widgets {
class DataCombo;
class TextGrid;
} // namespace widgets

namespace vouchers {

using shell::FlagUp;

// The current sessions, the newest chosen.
void fillCurrentSessions(widgets::DataCombo *combo);

class VoucherForm : public shell::DocumentForm {
    Q_OBJECT
public:
    // The frame's options every voucher window starts from.
    static Options voucherOptions(const QString &rightsKey, const QString &prefix);
    // A date as the printed vouchers give it.
    static QString dateText(const QDate &d);

    QLabel *lbl_Caption;
    widgets::DataCombo *dbc_Session;
    widgets::DataCombo *dbc_BusinessUnit;

protected:
    VoucherForm(Options options, const QString &caption, QWidget *parent = nullptr);

    qint32 chosenSession() const override;
    // The documents of the window's prefix in the chosen session (every
    // session while none is).
    NavigationSql buildNavigationSql() override;
    void deleteRecord(qint64 voucherId) override;
    // Entry states 0 and 1: the window's entry controls enabled only while
    // entering; the session list never, the business unit list not while
    // browsing.
    void enableEntry(const QList<QWidget *> &entry, int state);
    // The session, number and date as the window shows them.
    void readHeader(VoucherHeader &h) const;
    // The key chosen in a list; 0 while none is.
    static qint64 chosenKey(const widgets::DataCombo *combo);
    // The printout of the journal's layout, dated, under the title.
    void printJournalStyle(const QString &title);
    // The parameters of a dated printout: company, "Dated: ..." and the
    // letterhead's footer.
    QVariantList datedParameters() const;

    // An account's number box: centred, digits only, Enter its own.
    QLineEdit *accountNumberBox(const char *name, int x, int y, int width, int height);
    // F1 in the list looks the account up by its title.
    void lookUpAccountsByTitle(widgets::DataCombo *combo);
    // Enter (and F1 where asked) in the box runs the handler, which is told
    // whether it was F1, instead of moving on.
    void onEnterKey(QWidget *box, std::function<void(bool f1)> handler, bool alsoF1 = false);
    // An account number box's Enter and F1: F1 looks the number up (the
    // window's `typed` then runs); both then move on, to the account list
    // while no account is chosen, else to `next`.
    void accountNumberKey(QLineEdit *number, widgets::DataCombo *account, QWidget *next, bool f1,
                          const std::function<void()> &typed);

    // An account picked by its number or its title, the sub party following
    // the account (the cash and transaction vouchers).
    struct AccountPick {
        QLineEdit *number;
        widgets::DataCombo *account;
        widgets::DataCombo *subParty;
    };
    // The number typed: its account and sub party chosen. Nothing for an
    // empty box, whose account is cleared.
    std::optional<qint64> pickByNumber(const AccountPick &p);
    // The account chosen: its number shown and its sub party chosen.
    // Nothing while no account is chosen: number and sub party cleared.
    std::optional<qint64> pickByTitle(const AccountPick &p);

    bool eventFilter(QObject *o, QEvent *e) override;
    // The current sessions, the newest chosen.
    void fillSessions();
    // Detail accounts that are not discontinued, by title (without the
    // cash account when asked).
    static void fillAccounts(widgets::DataCombo *combo, bool withoutCash);
    // The sub-party groups in use (Type 2, not discontinued), by name.
    void fillGroups(widgets::DataCombo *combo);
    // Chooses a shown voucher's group, which stays in the list even when
    // it was discontinued since; 0 or Null chooses none.
    void showGroup(widgets::DataCombo *combo, const QVariant &groupId);
    // Back to the groups in use (a new voucher gets no discontinued one).
    void resetGroups(widgets::DataCombo *combo);

    // The builders' controls at twips positions, as the window's drawing
    // gives them.
    void place(QWidget *w, int x, int y, int width, int height);
    QLabel *label(const QString &text, int x, int y, int width, int height,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    QLineEdit *textBox(const char *name, int x, int y, int width, int height, int maxLength = 0);
    widgets::DataCombo *dataCombo(const char *name, int x, int y, int width, int height);
    // The order Enter and Tab walk.
    void tabChain(std::initializer_list<QWidget *> chain);
    // The entry boxes' face.
    QFont entryFont() const;
    void setEntryFace(QWidget *w, const QColor &background);
    // A locked box keeps its text readable, only a shade lighter.
    static void keepReadable(QWidget *w);
    // The business unit shows the company name from its start (a long one
    // ends out of view), whole in its tip.
    void showBusinessUnit();

    // A control filled by the program sets no other control off.
    bool m_filling = false;

private:
    struct EnterKey {
        std::function<void(bool f1)> handler;
        bool alsoF1 = false;
    };
    QHash<QObject *, EnterKey> m_enterKeys;
    QStringList m_groupTexts;
    QVariantList m_groupValues;
    bool m_groupsExtended = false;
};

// A voucher entered line by line: the entry line (account by number or
// title, amount, remarks, Add and Clear), the lines grid that lies over
// the entry line while browsing and below it while entering, and the
// totals. The window makes its own entry controls, places all of them and
// keeps its lines and their rules.
class LineVoucherForm : public VoucherForm {
    Q_OBJECT
public:
    QLineEdit *txt_Code;
    QLineEdit *txt_RemarksMaster;
    QLineEdit *txt_AccountNo;
    widgets::DataCombo *dbc_AccountTitle;
    QLabel *lbl_Balance;
    QLineEdit *txt_Amount;
    QLineEdit *txt_RemarksDetail;
    QPushButton *cmd_AddEntry, *cmd_ClearEntry;
    widgets::TextGrid *Grid;
    QLineEdit *txt_NetAmount;

    // Checks the entry line and adds it as a line.
    virtual void AddEntry() = 0;
    virtual void ClearEntryLine();
    // Puts line `row` (1 for the first) back on the entry line, while
    // entering and while the entry line is clear.
    void TakeBackLine(int row);

protected:
    // `remarkPrefix` starts the default narrations ("JV.No. ").
    LineVoucherForm(Options options, const QString &caption, const QString &remarkPrefix, QWidget *parent = nullptr);

    // The grid's columns, with the taller header the vouchers use.
    void setGridColumns(const QVariantList &columns);
    // The grid's top while browsing and while entering, and its bottom.
    void setGridPlaces(int browseTop, int entryTop, int bottom);

    // The window's entry controls, in its order, for enableEntry().
    virtual QList<QWidget *> entryControls() const = 0;
    virtual int lineCount() const = 0;
    // A line's cells as the grid shows them.
    virtual QStringList gridRow(int index) const = 0;
    virtual void clearLines() = 0;
    virtual void loadLines(qint64 voucherId) = 0;
    // Takes the line out and fills the entry line with it.
    virtual void takeBackLine(int index) = 0;
    virtual void RecalcTotals() = 0;
    // The entry line's handlers: a number typed, an account chosen.
    virtual void accountNumberTyped() = 0;
    virtual void accountChosen() = 0;
    // Where Enter in the number box goes once an account is chosen.
    virtual QWidget *afterAccount() const = 0;
    // The shown voucher's header beyond session and remarks.
    virtual void showOwnHeader() {}

    void setEntryState(int state) override;
    void showDocument() override;
    void newRecordStarted(qint64 serial) override;
    void editStarted() override;
    void layoutGrid() override;

    // After a line was added: the grid and totals again, the entry line
    // cleared for the next.
    void entryAdded();
    // The detail remarks as typed, or the default narration.
    QString entryRemarks() const;
    void showLines();
    void showBalance(qint64 account);

private:
    QString m_remarkPrefix;
    int m_gridBrowseTop = 0, m_gridEntryTop = 0, m_gridBottom = 0;
};

} // namespace vouchers
