// The chart of accounts' own rules, shared by every window that creates,
// renumbers or deletes an account: where a new number may lie, when an
// account may not be deleted or renumbered, and the statements that keep
// an account and its opening-balance rows together. Runs in the caller's
// transaction; shows nothing.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace ledger {

// The numbers a child of the parent may take: above the parent and below
// the next account of the parent's rank (a head lies below the next root,
// a ledger below the next head or root). Nothing when the parent is
// neither a root nor a head.
struct ChildRange {
    qint64 above;
    qint64 below;
};
std::optional<ChildRange> childNumberRange(qint64 parent);
// Why the number cannot be a child of the parent, or nothing.
std::optional<QString> childNumberRefusal(qint64 parent, qint64 number);

// The refusals of a delete that the chart and the ledger-account window
// make before the delete guard, in their order: posting lines, a non-zero
// opening balance in any session, child accounts (only asked when
// withChildren). The text names the account by number and title.
std::optional<QString> accountInUseRefusal(qint64 account, const QString &title, bool withChildren);

enum class AccountChange { Delete, Renumber };
// The account is named by a configured account setting (defaults
// included): the text names the settings by the configuration's labels.
std::optional<QString> configuredAccountRefusal(qint64 account, AccountChange change);

// Why the account's number may not change: other rows use it (the rules of
// the delete guard find some) or a setting names it.
std::optional<QString> renumberRefusal(qint64 account);

// Whether the account has an opening-balance row in any session.
bool hasOpeningRows(qint64 account);
// The zero opening row of the account in the session.
void addZeroOpening(qint64 account, qint32 session);
// Carries the account's opening rows over to its new number.
void moveOpenings(qint64 from, qint64 to);
// A column of an account's row and its value, as a window writes it.
struct AccountColumn {
    const char *column;
    QVariant value;
};
// A new account numbered number, with its zero opening row in the session.
// Returns the number.
qint64 insertAccount(qint64 number, const QList<AccountColumn> &columns, qint32 session);
// The account under key written anew as number. A new number is refused
// (db::Error) when rows or settings keep the old one, checked here again
// because a line posted meanwhile elsewhere keeps it; its opening rows
// follow it, and an account without any gets the zero row of the session.
// Returns the number.
qint64 updateAccount(qint64 key, qint64 number, const QList<AccountColumn> &columns, qint32 session);
// Deletes the account's opening rows, then the account.
void deleteAccount(qint64 account);

} // namespace ledger
