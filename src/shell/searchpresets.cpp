/*
 * Builds the SQL, columns and field names for several pick lists and shows them through one shared
 * list window. Each public function fills a ListSetup, directly or through searchByName, and hands
 * it to open, which returns the picked value. Optional conditions are appended to the SQL text
 * while their values go into the bound parameters, so both must be built together. The base
 * statements that take conditions already end in a WHERE clause, because the helpers add text
 * starting with AND.
 */
#include "shell/searchpresets.h"

#include "platform/db/dialect.h"
#include "platform/searchlist/searchlist.h"
#include "shell/mainwindow.h"

namespace shell {
namespace {

// What one pick list needs before it opens. The SQL and params belong together: a placeholder in
// the text needs its value under the same name, without the colon.
struct ListSetup {
    QString caption;
    QString sql;
    db::Params params;
    QList<searchlist::Column> columns;
    QString returnField, searchField;
    bool bigFont = true;
};

// Writes the setup onto the shared list, shows it and takes the value as soon as ShowList returns.
// The list is the same object for each caller, so the setup is written anew at each opening.
QVariant open(const ListSetup &s)
{
    searchlist::SearchList &list = mainSearchList();
    list.DataConnection = &db::gConnection;
    if (s.bigFont)
        list.GridFont().setPointSize(16);
    list.ListCaption = s.caption;
    list.ListHeight = 10500;
    list.ListWidth = 14750;
    list.setSqlText(s.sql, s.params);
    for (const auto &c : s.columns)
        list.AddColumn(c.width, c.field, c.caption);
    list.ReturnField = s.returnField;
    list.SearchField = s.searchField;
    // The field searched in is also the one displayed; returnField may differ, as when a name is
    // shown and an ID comes back.
    list.DisplayField = s.searchField;
    list.ListMode = 2;
    list.ShowList();
    return list.takeSelectedValue();
}

// The field name doubles as the column heading, so renaming a column or alias in the SQL also
// changes what the user reads.
searchlist::Column col(const char *field, int width) { return {width, QLatin1String(field), QLatin1String(field)}; }

// An optional "column = value" condition, bound under the column's name.
template <typename T>
void filterOn(ListSetup &s, const char *column, const std::optional<T> &value)
{
    // An absent value adds nothing, but a given 0 still filters. With column "Type" and value 2
    // the SQL gains " AND Type = :type" and params holds 2 under "type".
    if (!value)
        return;
    s.sql += QStringLiteral(" AND %1 = :%2").arg(QLatin1String(column), QString::fromLatin1(column).toLower());
    s.params.insert(QString::fromLatin1(column).toLower(), *value);
}

// The values as parameters prefix0, prefix1, ...: the list of their names.
template <typename T>
QString keyList(const char *prefix, const QList<T> &keys, db::Params *params)
{
    // Keys 5 and 9 with prefix "parent" give ":parent0, :parent1", with 5 and 9 bound under those
    // names. An empty list would give an empty string and so "IN ()", which is why the callers
    // test for that first. Two lists in one statement need different prefixes, or the second would
    // overwrite the first one's values.
    QStringList names;
    for (int i = 0; i < keys.size(); ++i) {
        names << QStringLiteral(":%1%2").arg(QLatin1String(prefix)).arg(i);
        params->insert(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i), keys.at(i));
    }
    return names.join(QStringLiteral(", "));
}

// The rows of a coded table (stem ID hidden, stem Name, stem Code) to pick
// by name; those of one scope when it is given.
template <typename T>
QVariant searchByName(const char *caption, const char *table, const char *stem, const char *scopeColumn,
                      const std::optional<T> &scope)
{
    // Column names are derived from the stem: "Group" gives GroupID, GroupName and GroupCode.
    // Table, stem and scope column go into the SQL as plain text, so they must be fixed names from
    // the code, not user input.
    const QByteArray key = QByteArray(stem) + "ID", name = QByteArray(stem) + "Name", code = QByteArray(stem) + "Code";
    ListSetup s;
    s.caption = QLatin1String(caption);
    s.sql = QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE 0=0")
                .arg(QLatin1String(key), QLatin1String(name), QLatin1String(code), QLatin1String(table));
    filterOn(s, scopeColumn, scope);
    s.columns = {col(key.constData(), 0), col(name.constData(), 11000), col(code.constData(), 2000)};
    // The user searches by name, but the caller receives the ID.
    s.returnField = QLatin1String(key);
    s.searchField = QLatin1String(name);
    return open(s);
}

// The nature, type and parent conditions of both account lists.
QString accountFilters(int nature, const QStringList &types, const QList<qint64> &parents, db::Params *params)
{
    // Returns the text to append and fills params as it goes, so the caller must pass the params
    // of the same setup that receives the text. The names nature, type0 and parent0 cannot clash.
    QString sql = QStringLiteral(" AND Accounts.AccountNature = :nature");
    params->insert(QStringLiteral("nature"), nature == 1 ? QStringLiteral("General") : QStringLiteral("Detail"));
    if (!types.isEmpty())
        sql += QStringLiteral(" AND Accounts.AccountType IN (%1)").arg(keyList("type", types, params));
    if (!parents.isEmpty())
        sql += QStringLiteral(" AND Accounts.ParentAccount IN (%1)").arg(keyList("parent", parents, params));
    return sql;
}

} // namespace

QVariant SearchAccountsByNumber(int nature, const QStringList &types, const QList<qint64> &parents)
{
    using db::dialect::concat;
    ListSetup s;
    s.caption = QStringLiteral("Account No Search List ...");
    // The title shown includes the area when the account has one: "Cash" in area "North" reads
    // "Cash North". COALESCE covers an AreaID without a matching Area row or with a null name,
    // which could otherwise turn the whole joined title into null.
    s.sql = QStringLiteral("SELECT Accounts.AccountNo, CASE WHEN Accounts.AreaID IS NULL THEN Accounts.AccountTitle "
                           "ELSE ")
            + concat({QStringLiteral("Accounts.AccountTitle"), QStringLiteral("' '"),
                      QStringLiteral("COALESCE(Area.AreaName, '')")})
            + QStringLiteral(" END AS AccountTitle, Accounts.AccountType FROM Accounts LEFT OUTER JOIN Area "
                             "ON Accounts.AreaID = Area.AreaID WHERE Accounts.Discontinue = 0")
            + accountFilters(nature, types, parents, &s.params);
    s.columns = {col("AccountNo", 1600), col("AccountTitle", 8500), col("AccountType", 3800)};
    s.returnField = QStringLiteral("AccountNo");
    s.searchField = QStringLiteral("AccountNo");
    return open(s);
}

QVariant SearchAccountsByTitle(int nature, const QStringList &types, const QList<qint64> &parents)
{
    using db::dialect::concat;
    // The account number is joined onto the title, so it goes through intText first. "Cash" with
    // number 1201 reads "Cash 1201", or "Cash North 1201" with an area. The number is therefore
    // part of the column being searched, while the plain AccountNo is still selected as the value
    // to return.
    const QString number = db::dialect::intText(QStringLiteral("Accounts.AccountNo"));
    ListSetup s;
    s.caption = QStringLiteral("Account No Search List ...");
    s.sql = QStringLiteral("SELECT CASE WHEN Accounts.AreaID IS NULL THEN ")
            + concat({QStringLiteral("Accounts.AccountTitle"), QStringLiteral("' '"), number})
            + QStringLiteral(" ELSE ")
            + concat({QStringLiteral("Accounts.AccountTitle"), QStringLiteral("' '"),
                      QStringLiteral("COALESCE(Area.AreaName, '')"), QStringLiteral("' '"), number})
            + QStringLiteral(" END AS AccountTitle, Accounts.AccountType, Accounts.AccountNo FROM Accounts "
                             "LEFT OUTER JOIN Area ON Accounts.AreaID = Area.AreaID WHERE Accounts.Discontinue = 0")
            + accountFilters(nature, types, parents, &s.params);
    s.columns = {col("AccountTitle", 8500), col("AccountType", 3800), col("AccountNo", 1600)};
    s.returnField = QStringLiteral("AccountNo");
    s.searchField = QStringLiteral("AccountTitle");
    return open(s);
}

QVariant SearchItemsByCode(std::optional<int> groupType)
{
    ListSetup s;
    s.caption = QStringLiteral("Items Codes Search List ...");
    s.sql = QStringLiteral("SELECT ItemCode, ItemID, ItemName, GroupName FROM vw_Items WHERE 0=0");
    filterOn(s, "Type", groupType);
    s.columns = {col("ItemCode", 2000), col("ItemID", 0), col("ItemName", 6000), col("GroupName", 5500)};
    // This list returns the ItemCode, whereas SearchItemsByName returns the ItemID; callers cannot
    // swap one for the other.
    s.returnField = QStringLiteral("ItemCode");
    s.searchField = QStringLiteral("ItemCode");
    return open(s);
}

QVariant SearchItemsByName(std::optional<int> groupType, const QList<qint64> &groups)
{
    ListSetup s;
    s.caption = QStringLiteral("Items Name Search List ...");
    s.sql = QStringLiteral("SELECT ItemName, ItemID, ItemCode, SRate, GroupName FROM vw_Items WHERE 0=0");
    filterOn(s, "Type", groupType);
    // The group keys are bound as group0, group1 and so on, beside the "type" that filterOn may
    // have added. An empty list means no group condition.
    if (!groups.isEmpty())
        s.sql += QStringLiteral(" AND GroupID IN (%1)").arg(keyList("group", groups, &s.params));
    s.columns = {col("ItemName", 6000), col("ItemID", 0), col("ItemCode", 1300), col("SRate", 1100),
                 col("GroupName", 5500)};
    s.returnField = QStringLiteral("ItemID");
    s.searchField = QStringLiteral("ItemName");
    return open(s);
}

QVariant SearchGroups(std::optional<int> groupType)
{
    // Table "Groups" has the stem "Group"; a given type narrows the rows through the Type column,
    // and the GroupID is returned.
    return searchByName("Sub Party Name Search List ...", "Groups", "Group", "Type", groupType);
}

QVariant SearchAreas(std::optional<qint64> region)
{
    // Here table and stem are the same word. Region 3 adds " AND RegionID = :regionid" with 3
    // bound, and the AreaID is returned.
    return searchByName("Area Name Search List ...", "Area", "Area", "RegionID", region);
}

QVariant SearchNetworks()
{
    ListSetup s;
    s.caption = QStringLiteral("Network Search List ...");
    // DISTINCT leaves one row per network name. No ID is selected, so the name itself is the value
    // returned.
    s.sql = QStringLiteral("SELECT DISTINCT Network FROM MobileSeries");
    s.columns = {col("Network", 6000)};
    s.returnField = QStringLiteral("Network");
    s.searchField = QStringLiteral("Network");
    // This list keeps whatever font size the list last had.
    s.bigFont = false;
    return open(s);
}

} // namespace shell
