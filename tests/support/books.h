// Small books for tests: accounts, sessions, items and vouchers written
// straight into the tables, so a test shows only what it is about.
#pragma once

#include "platform/db/recordset.h"
#include "platform/money/money.h"

#include <QDate>
#include <QString>

namespace testsupport {

qint32 currentSession();
QDate sessionStart();
qint32 addSession(const QString &title, const QDate &from, const QDate &to, bool current = false);

void addAccount(qint64 no, const QString &title, qint64 parent = 110000,
                const QString &nature = QStringLiteral("Detail"), const QString &type = QStringLiteral("ASSETS"),
                int level = 3);
void setOpening(qint64 account, money::Money opening, qint32 session = 0);

qint64 addGroup(qint64 code, const QString &name, int type);
qint64 addItem(qint64 code, const QString &name, qint64 groupId, money::Money saleRate = money::Money());

// A document header; session 0 means the current one.
qint64 addVoucher(const QString &voucherNo, const QDate &date, qint32 session = 0);
void addLine(qint64 voucherId, qint64 account, const QString &side, money::Money amount, qint64 itemId = 0,
             money::Money qty = money::Money());

// The one configuration row: the columns given, the defaults for the rest;
// the settings are loaded again.
void configure(db::Params columns, const db::Params &defaults = {});

// A trigger that refuses a line on the account, as a failing statement in
// the middle of a save.
void refuseLinesOn(qint64 account);

} // namespace testsupport
