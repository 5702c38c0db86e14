// The seven pick lists of the program, each setting up the one search list
// for its kind of record and opening it. Each hands back the value picked,
// or an invalid value when the list was closed without a pick; the search
// list keeps nothing for a later reader.
#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace shell {

// nature 1 lists general accounts, anything else ledger accounts; the type
// and parent lists narrow the list when given.
QVariant SearchAccountsByNumber(int nature = 0, const QStringList &types = {}, const QList<qint64> &parents = {});
QVariant SearchAccountsByTitle(int nature = 0, const QStringList &types = {}, const QList<qint64> &parents = {});
QVariant SearchItemsByCode(std::optional<int> groupType = std::nullopt);
QVariant SearchItemsByName(std::optional<int> groupType = std::nullopt, const QList<qint64> &groups = {});
QVariant SearchGroups(std::optional<int> groupType = std::nullopt);
QVariant SearchAreas(std::optional<qint64> region = std::nullopt);
QVariant SearchNetworks();

} // namespace shell
