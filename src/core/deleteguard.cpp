/*
 * Checks one key against the delete rules: a query fetches the rules of the table and key column,
 * then one count per rule looks for rows holding the key, and the messages of the rules that hit
 * are joined.
 */
#include "core/deleteguard.h"

#include "core/schema.h"
#include "platform/db/connection.h"

namespace core {

QString FindReferences(const QString &tableName, const QString &keyColumn, qint64 key)
{
    QString text;
    db::Recordset rules = db::gConnection.query(
        QStringLiteral(
            "SELECT * FROM TableRelationships WHERE TableName = :t AND PrimaryKey = :k ORDER BY RelationshipID"),
        {{"t", tableName.toUpper()}, {"k", keyColumn.toUpper()}});
    for (; !rules.eof(); rules.moveNext()) {
        const QString ruleTable = rules.text(QStringLiteral("ForeignTableName")).trimmed();
        const QString ruleKey = rules.text(QStringLiteral("ForeignKey")).trimmed();
        // The names come from data: only the schema's own spelling of them
        // is pasted into SQL.
        const QString foreignTable = schema::knownTableName(ruleTable);
        const QString foreignKey = schema::knownColumnName(ruleTable, ruleKey);
        // The throw also drops messages gathered from earlier rules, so the caller never gets a
        // partial answer.
        if (foreignTable.isEmpty() || foreignKey.isEmpty())
            throw db::Error(db::Error::Kind::Usage,
                            QStringLiteral("The delete rule names %1.%2, which the database does not have.")
                                .arg(ruleTable, ruleKey));
        const qint64 counter = db::gConnection
                                   .scalar(QStringLiteral("Select Count(*) as Counter From %1 Where %2 = :key")
                                               .arg(foreignTable, foreignKey),
                                           {{"key", key}})
                                   .toLongLong();
        // Two hits give break, first message, break, second message. A rule whose message is empty
        // still adds its break, so the text is not empty and the delete stays blocked.
        if (counter > 0)
            text += QStringLiteral("\r\n") + rules.text(QStringLiteral("ErrorMessage"));
    }
    return text;
}

} // namespace core
