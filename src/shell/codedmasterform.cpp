/*
 * Runs a record window for any table with a code, a name and an Urdu name, taking the table,
 * column names and messages from a CodedTable description. The statements that navigate, list,
 * check and store records are built from that description, so an optional part such as the kind or
 * the scope adds its own condition or column. The chosen scope is read afresh from scopeList
 * whenever a statement needs it. A code is proposed without a lock, and the one stored on insert
 * is taken under the numbering lock.
 */
#include "shell/codedmasterform.h"

#include "ledger/accounts.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/urdubox.h"
#include "shell/formhelpers.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace shell {

using db::gConnection;

namespace {

QString col(const char *name) { return QString::fromLatin1(name); }

// Text that is not a whole number reads as 0, so " 12 " gives 12 but "12a" and an empty box give
// 0, which ValidateRecord refuses as a code.
qint64 numberIn(const QLineEdit *box) { return box->text().trimmed().toLongLong(); }

} // namespace

// The scroll distance equals the visible rows, so a list of 10 rows moves by 10. A table with a
// scope column also gets its own title for a missing record, goes to the newest record after an
// update and does not navigate at the start.
MasterSetup codedSetup(const CodedTable &table, const QString &caption, const QString &heading, QSize twipsSize,
                       QVariantList listColumns, int visibleRows)
{
    MasterSetup s;
    s.table = col(table.table);
    s.keyColumn = col(table.key);
    s.caption = caption;
    s.heading = heading;
    s.twipsSize = twipsSize;
    s.listColumns = std::move(listColumns);
    s.visibleRows = visibleRows;
    s.scrollDistance = visibleRows;
    s.listShowsSavedRow = true;
    if (table.scopeColumn) {
        s.missingRecordTitle = QStringLiteral("Out of Bound");
        s.afterUpdate = MasterSetup::Then::Newest;
        s.initNavigates = false;
    }
    return s;
}

CodedMasterForm::CodedMasterForm(const CodedTable &table, MasterSetup setup, QWidget *parent)
    : MasterRecordForm(std::move(setup), parent), m_table(table)
{
    QFrame *area = fieldsArea();
    m_grid = new QGridLayout(area);
    m_grid->setContentsMargins(widgets::twips(240), widgets::twips(300), widgets::twips(240), widgets::twips(240));
    m_grid->setVerticalSpacing(widgets::twips(200));
    m_grid->setColumnStretch(1, 1);

    // The scope list is built only for a table with a scope column. Elsewhere the pointer is
    // tested before use, as in scope(), fillLists and ValidateRecord, and new code has to do the
    // same.
    if (table.scopeColumn) {
        scopeList = widgets::box<widgets::DataCombo>(area, QLatin1String(table.scopeObjectName));
        QFont f = scopeList->font();
        f.setPointSize(12);
        scopeList->setFont(f);
        addFieldRow(QString::fromLatin1(table.scopeLabel), scopeList);
        setActivationFocus(scopeList);
        setCancelFocus(scopeList);
        setScopeList(scopeList);
    }
    txt_Code = widgets::boldBox(area, QStringLiteral("txt_Code"), table.codeLength);
    txt_Code->setFixedWidth(widgets::twips(1845));
    // The code box has a fixed width, so it sits in a row of its own with a stretch behind it; the
    // other fields fill the column.
    m_codeRow = new QHBoxLayout;
    m_codeRow->addWidget(txt_Code);
    m_codeRow->addStretch(1);
    m_grid->addWidget(
        widgets::label(area, QString(), QString::fromLatin1(table.codeLabel), Qt::AlignRight | Qt::AlignVCenter),
        m_rows, 0);
    m_grid->addLayout(m_codeRow, m_rows++, 1);
    txt_Title = widgets::boldBox(area, QStringLiteral("txt_Title"), table.titleLength);
    addFieldRow(QString::fromLatin1(table.titleLabel), txt_Title);
    txt_TitleUrdu = widgets::box<widgets::UrduBox>(area, QStringLiteral("txt_TitleUrdu"));
    txt_TitleUrdu->setMaxLength(table.urduLength);
    txt_TitleUrdu->setFont(widgets::UrduBox::urduFont(20));
    // The height has to be set before addFieldRow, which reads it to place the label: 900 twips is
    // over its limit of 600, so this label goes to the top of the row.
    txt_TitleUrdu->setMinimumHeight(widgets::twips(900));
    addFieldRow(QString::fromLatin1(table.urduLabel), txt_TitleUrdu);
    chk_Discontinoue = new QCheckBox(QStringLiteral("Discontinue"), area);
    chk_Discontinoue->setObjectName(QStringLiteral("chk_Discontinoue"));
    // Never shown: it carries the stored flag through an update.
    chk_Discontinoue->setVisible(false);

    setCodeField(txt_Code);
    addEntryField(txt_Title);
    addEntryField(txt_TitleUrdu);
    addEntryField(chk_Discontinoue);
    setFirstField(txt_Title);
    selectAllOnFocus(txt_Title);
    selectAllOnFocus(txt_TitleUrdu);
}

void CodedMasterForm::addFieldRow(const QString &label, QWidget *field)
{
    QLabel *l = widgets::label(fieldsArea(), QString(), label, Qt::AlignRight | Qt::AlignVCenter);
    l->setBuddy(field);
    m_grid->addWidget(l, m_rows, 0,
                      field->minimumHeight() > widgets::twips(600) ? Qt::AlignRight | Qt::AlignTop
                                                                   : Qt::AlignRight | Qt::AlignVCenter);
    m_grid->addWidget(field, m_rows++, 1);
    // The stretch passes from the row just filled to the empty one below it: a field put in row 2
    // leaves m_rows at 3, so row 3 gets stretch 1 and row 2 goes back to 0.
    m_grid->setRowStretch(m_rows, 1);
    m_grid->setRowStretch(m_rows - 1, 0);
}

// Gives 0 both for a table without scopes and for a list with nothing chosen; callers take 0 as no
// scope, so a real scope needs an ID above 0.
qint64 CodedMasterForm::scope() const
{
    return scopeList && scopeList->hasChoice() ? scopeList->boundValue().toLongLong() : 0;
}

// A negative kind means the table is not divided by Type, and the result is empty with no
// parameter added. Kind 0 is a real kind and does filter. The prefix carries the " AND ", so that
// nothing dangles when there is no filter.
QString CodedMasterForm::kindFilter(db::Params &params, const QString &prefix) const
{
    QString sql;
    if (m_table.kind >= 0) {
        sql += prefix + QStringLiteral("Type = :kind");
        params.insert(QStringLiteral("kind"), m_table.kind);
    }
    return sql;
}

QString CodedMasterForm::BuildNavigationSql(db::Params &params)
{
    // The condition 0 = 0 holds for every row and is there so that each later condition can start
    // with AND, whichever of them apply.
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE 0 = 0").arg(col(m_table.table))
                  + kindFilter(params, QStringLiteral(" AND "));
    // With no scope chosen the condition is left out, and navigation runs over the rows of all
    // scopes.
    if (scope() > 0) {
        sql += QStringLiteral(" AND %1 = :scope").arg(col(m_table.scopeColumn));
        params.insert(QStringLiteral("scope"), scope());
    }
    return sql;
}

QString CodedMasterForm::listSql(db::Params &params)
{
    // A scoped list runs in key order, its last row the newest; the others
    // by name.
    const bool withCode = setup().listColumns.size() >= 9;
    // The code is selected only when the setup has nine or more listColumns entries, and it then
    // stands between key and name. A change to the number of entries can therefore shift the name
    // from the second column to the third.
    QString sql = QStringLiteral("SELECT %1, %2%3 FROM %4 WHERE 0 = 0")
                      .arg(col(m_table.key), withCode ? col(m_table.code) + QStringLiteral(", ") : QString(),
                           col(m_table.name), col(m_table.table))
                  + kindFilter(params, QStringLiteral(" AND "));
    if (!m_table.scopeColumn)
        return sql + QStringLiteral(" ORDER BY ") + db::dialect::ci(col(m_table.name));
    if (scope() > 0) {
        sql += QStringLiteral(" AND %1 = :scope").arg(col(m_table.scopeColumn));
        params.insert(QStringLiteral("scope"), scope());
    }
    return sql + QStringLiteral(" ORDER BY ") + col(m_table.key);
}

// The scope statement of the description has to return its columns as ScopeName, the text shown,
// and ScopeID, the value that scope() reads back.
void CodedMasterForm::fillLists()
{
    if (!scopeList)
        return;
    fillScopeList(gConnection.query(QString::fromLatin1(m_table.scopeListSql)), QStringLiteral("ScopeName"),
                  QStringLiteral("ScopeID"));
}

void CodedMasterForm::ShowFields(const db::Recordset &row)
{
    txt_Code->setText(row.text(col(m_table.code)));
    txt_Title->setText(row.text(col(m_table.name)));
    txt_TitleUrdu->setText(row.text(col(m_table.urdu)));
    // Any stored value other than 0 ticks the box, and saving writes 1 for a tick, so a stored -1
    // becomes 1 at the next update.
    chk_Discontinoue->setChecked(row.integer(QStringLiteral("Discontinue")) != 0);
}

// Takes the highest code plus one and does not fill gaps: codes 1, 2 and 5 give 6. Two windows can
// get the same answer, so a code to be stored needs the lock on series() first.
qint64 CodedMasterForm::nextCodeIn(qint64 inScope) const
{
    db::Params params;
    QString sql =
        QStringLiteral("SELECT MAX(%1) AS MxVNo FROM %2 WHERE 0 = 0").arg(col(m_table.code), col(m_table.table));
    if (!m_table.codeOverAllKinds)
        sql += kindFilter(params, QStringLiteral(" AND "));
    // This text goes into the statement as it stands, so it must be a complete condition with no
    // parameters of its own.
    if (m_table.codeSeriesFilter)
        sql += QStringLiteral(" AND ") + col(m_table.codeSeriesFilter);
    if (m_table.codePerScope && inScope > 0) {
        sql += QStringLiteral(" AND %1 = :scope").arg(col(m_table.scopeColumn));
        params.insert(QStringLiteral("scope"), inScope);
    }
    const QVariant max = gConnection.scalar(sql, params);
    // MAX over no rows is null, so the first code is 1.
    return max.isValid() && !max.isNull() ? max.toLongLong() + 1 : 1;
}

qint64 CodedMasterForm::nextCode() const { return nextCodeIn(scope()); }

// Names the number series to lock. Table T with kind 2 and codes per scope gives "T:2/5" in scope
// 5, and plain "T" without either. Insert and update must both build the name here, or they would
// not wait for each other.
QString CodedMasterForm::series(qint64 inScope) const
{
    QString s = col(m_table.table);
    if (m_table.kind >= 0)
        s += QStringLiteral(":%1").arg(m_table.kind);
    if (m_table.codePerScope)
        s += QStringLiteral("/%1").arg(inScope);
    return s;
}

// The first failing check ends the validation and puts the focus on its field. The scope comes
// last, so an empty title is reported before a missing scope.
bool CodedMasterForm::ValidateRecord()
{
    if (numberIn(txt_Code) <= 0)
        return refuse(QString::fromLatin1(m_table.enterCode), QStringLiteral("Save Validation"), txt_Code);
    if (!validateMore())
        return false;
    if (txt_Title->text().trimmed().isEmpty())
        return refuse(QString::fromLatin1(m_table.enterTitle), QStringLiteral("Save Validation"), txt_Title);
    if (scopeList && !scopeList->hasChoice())
        return refuse(QString::fromLatin1(m_table.noScope), QStringLiteral("Repetation Discouraged"), scopeList);
    return true;
}

// Names compare without regard to case, within the kind and the scope.
bool CodedMasterForm::nameTaken(qint64 other)
{
    // The key in other is left out of the search: 0 for a new record, the record's own key on an
    // update, so that keeping its name is no repetition. Since refuse returns false, the negated
    // calls below report the name as taken.
    db::Params p{{"id", other}, {"name", txt_Title->text().trimmed()}, {"urdu", txt_TitleUrdu->text().trimmed()}};
    QString where = QStringLiteral(" FROM %1 WHERE %2 <> :id").arg(col(m_table.table), col(m_table.key))
                    + kindFilter(p, QStringLiteral(" AND "));
    if (m_table.scopeColumn) {
        where += QStringLiteral(" AND %1 = :scope").arg(col(m_table.scopeColumn));
        p.insert(QStringLiteral("scope"), scope());
    }
    const QString count = QStringLiteral("SELECT COUNT(*) AS RecCount") + where;
    if (gConnection
            .scalar(count
                        + QStringLiteral(" AND %1 = %2")
                              .arg(db::dialect::ci(col(m_table.name)), db::dialect::ci(QStringLiteral(":name"))),
                    p)
            .toLongLong()
        > 0)
        return !refuse(QString::fromLatin1(m_table.nameExists), QStringLiteral("Repetation Discouraged"), txt_Title);
    // Blank Urdu names may repeat even where the description wants them unique. Unlike the title,
    // the Urdu text is compared as it stands, without case folding.
    if (m_table.urduUnique && !txt_TitleUrdu->text().trimmed().isEmpty()
        && gConnection.scalar(count + QStringLiteral(" AND %1 = :urdu").arg(col(m_table.urdu)), p).toLongLong() > 0)
        return !refuse(QString::fromLatin1(m_table.nameExists), QStringLiteral("Repetation Discouraged"),
                       txt_TitleUrdu);
    return false;
}

// Only the names are checked here, since insertStatements works out the code itself.
bool CodedMasterForm::ValidateNewRecord() { return !nameTaken(0); }

bool CodedMasterForm::ValidateUpdatedRecord()
{
    // A description without a codeExists message switches this check off. The search covers the
    // kind but not the scope, so the same code in another scope is refused too.
    if (m_table.codeExists) {
        db::Params p{{"id", CurrentID()}, {"code", numberIn(txt_Code)}};
        const QString sql = QStringLiteral("SELECT COUNT(*) AS RecCount FROM %1 WHERE %2 <> :id AND %3 = :code")
                                .arg(col(m_table.table), col(m_table.key), col(m_table.code))
                            + kindFilter(p, QStringLiteral(" AND "));
        if (gConnection.scalar(sql, p).toLongLong() > 0)
            return refuse(QString::fromLatin1(m_table.codeExists), QStringLiteral("Repetation Discouraged"), txt_Code);
    }
    return !nameTaken(CurrentID());
}

qint64 CodedMasterForm::insertStatements()
{
    // The code shown was a proposal: taken again under the lock, so a code
    // saved meanwhile elsewhere is not repeated.
    const qint64 inScope = scope();
    ledger::lockNumbering(series(inScope));
    // The number in txt_Code is not used: if it shows 8 and another window has saved 8 meanwhile,
    // this row gets 9.
    QList<Value> values{{m_table.code, nextCodeIn(inScope)},
                        {m_table.name, txt_Title->text().trimmed()},
                        {m_table.urdu, txt_TitleUrdu->text().trimmed()},
                        {"Discontinue", chk_Discontinoue->isChecked() ? 1 : 0}};
    if (m_table.kind >= 0)
        values.append({"Type", m_table.kind});
    // A missing scope is stored as null, not as 0.
    if (m_table.scopeColumn)
        values.append({m_table.scopeColumn, inScope > 0 ? QVariant(inScope) : QVariant()});
    // Columns from moreValues join the same statement, so they must not name one already in the
    // list. Parameters are numbered by position (v0, v1 and so on), which keeps their names
    // distinct.
    values += moreValues();
    QStringList columns, holders;
    db::Params params;
    for (int i = 0; i < values.size(); ++i) {
        columns << col(values[i].column);
        holders << QStringLiteral(":v%1").arg(i);
        params.insert(QStringLiteral("v%1").arg(i), values[i].value);
    }
    return gConnection.insertReturning(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                                           .arg(col(m_table.table), columns.join(QStringLiteral(", ")),
                                                holders.join(QStringLiteral(", ")), col(m_table.key)),
                                       params);
}

qint64 CodedMasterForm::updateStatements(qint64 key)
{
    const qint64 inScope = scope();
    qint64 code = numberIn(txt_Code);
    // Codes per scope need a scope column in the description, as the search names it. The row
    // itself is left out, so an unmoved row keeps its code. With code 4 taken in the new scope and
    // 9 the highest there, the moved row gets 10.
    if (m_table.codePerScope) {
        // A row moved into a scope where its code is taken gets that
        // scope's next code.
        ledger::lockNumbering(series(inScope));
        if (gConnection
                .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 <> :id AND %3 = :scope AND %4 = :code")
                            .arg(col(m_table.table), col(m_table.key), col(m_table.scopeColumn), col(m_table.code)),
                        {{"id", key}, {"scope", inScope}, {"code", code}})
                .toLongLong()
            > 0)
            code = nextCodeIn(inScope);
    }
    // Type is not among the values, so an update leaves the row in the kind it was inserted with.
    // The code may differ from the one in the box when it was replaced above.
    QList<Value> values{{m_table.code, code},
                        {m_table.name, txt_Title->text().trimmed()},
                        {m_table.urdu, txt_TitleUrdu->text().trimmed()},
                        {"Discontinue", chk_Discontinoue->isChecked() ? 1 : 0}};
    if (m_table.scopeColumn)
        values.append({m_table.scopeColumn, inScope > 0 ? QVariant(inScope) : QVariant()});
    values += moreValues();
    QStringList sets;
    db::Params params{{"key", key}};
    for (int i = 0; i < values.size(); ++i) {
        sets << QStringLiteral("%1 = :v%2").arg(col(values[i].column)).arg(i);
        params.insert(QStringLiteral("v%1").arg(i), values[i].value);
    }
    gConnection.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :key")
                            .arg(col(m_table.table), sets.join(QStringLiteral(", ")), col(m_table.key)),
                        params);
    return key;
}

} // namespace shell
