/*
 * Counts, rule by rule, the rows elsewhere that still hold a key, and gathers the messages of the
 * rules that find some into one box. The caller may delete only when the answer is false.
 */
#include "shell/core/deleteguard.h"

#include "platform/db/connection.h"
#include "platform/widgets/messagebox.h"
#include "shell/core/schema.h"

namespace shell {

bool CheckReferences(const QString &tableName, const QString &keyColumn, qint64 key, QString *message)
{
    QString text;
    bool refused = false;
    db::Recordset rules = db::gConnection.query(
        QStringLiteral("SELECT * FROM TableRelationships WHERE TableName = :t AND PrimaryKey = :k ORDER BY RelationshipID"),
        {{"t", tableName.toUpper()}, {"k", keyColumn.toUpper()}});
    // There is no early exit at the first hit: with rules finding 2, 0 and 5 rows, the box holds
    // the first and third messages, in RelationshipID order. An unknown name throws here, before
    // the box is shown.
    for (; !rules.eof(); rules.moveNext()) {
        const QString foreignTable = rules.text(QStringLiteral("ForeignTableName")).trimmed();
        const QString foreignKey = rules.text(QStringLiteral("ForeignKey")).trimmed();
        // The names come from data: used only when they are our own.
        if (!schema::isKnownColumn(foreignTable, foreignKey))
            throw db::Error(db::Error::Kind::Usage,
                            QStringLiteral("The delete rule names %1.%2, which the database does not have.")
                                .arg(foreignTable, foreignKey));
        const qint64 counter = db::gConnection
                                   .scalar(QStringLiteral("Select Count(*) as Counter From %1 Where %2 = :key")
                                               .arg(foreignTable, foreignKey),
                                           {{"key", key}})
                                   .toLongLong();
        if (counter > 0) {
            text += QStringLiteral("\r\n") + rules.text(QStringLiteral("ErrorMessage"));
            refused = true;
        }
    }
    if (refused)
        widgets::msgBox(text, widgets::Buttons::Ok, widgets::Icon::Critical);
    // An allowed delete empties the caller's string, so the text of an earlier refusal does not
    // linger in it.
    if (message)
        *message = refused ? text : QString();
    return refused;
}

} // namespace shell
