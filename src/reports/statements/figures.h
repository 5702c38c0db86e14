// The figures the statements print, per detail account: its opening and
// the period's debits and credits, read from the ledger's kept totals.
#pragma once

#include "platform/money/money.h"
#include "platform/reportengine/report.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace statements {

struct Figures {
    money::Money opening, credit, debit;
    // Positive for a debit balance.
    money::Money net() const { return opening + debit - credit; }
};

enum class Opening {
    AtFrom,     // the session's opening plus the lines before From
    SessionOnly // the session's opening alone
};

// Every detail account's figures for the period From..To, both included;
// session 0 takes every session. To before From leaves the period empty.
QHash<qint64, Figures> periodFigures(qint32 session, const QDate &from, const QDate &to, Opening opening);

// The accounts that have an opening row in the session (every session for 0).
QSet<qint64> accountsWithOpeningRow(qint32 session);

// A detail account as the statements list it.
struct Account {
    qint64 no = 0;
    QString title, type, cell, phone;
    qint64 parent = 0;
    QString parentTitle;
    bool parentExists = false;
};

struct AccountFilter {
    QStringList types; // empty: every type
    qint64 parent = 0; // 0: under any parent
    bool parentMustExist = false;
    bool byTitle = false; // else by number; titles without regard to case
};

std::vector<Account> detailAccounts(const AccountFilter &filter);

// Amounts as the layouts take them.
inline QVariant amount(const money::Money &m) { return m.toVariant(); }

} // namespace statements
