/*
 * Fills one of two rights tables from the program's menu table, and gives a small window with a
 * button for each. A click goes to rebuild, which runs rebuildRightsObjects and reports the
 * outcome. The function empties the chosen table and inserts one row per menu entry through the
 * shared connection, all within one transaction. Both branches write the same five columns; they
 * differ in the table and in whether the texts are scrambled.
 */
#include "shell/frmcreaterightsobjects.h"

#include "core/menutable.h"
#include "core/scrambler.h"
#include "platform/db/connection.h"
#include "platform/widgets/messagebox.h"
#include "shell/formhelpers.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace shell {

int rebuildRightsObjects(RightsTable table)
{
    db::Connection &c = db::gConnection;
    // Opened before the DELETE, so that the emptying and the inserts stand or fall together. An
    // exception on the way leaves the function without reaching commit.
    db::Transaction t(c);
    int objectId = 0;
    if (table == RightsTable::Scrambled) {
        c.execute(QStringLiteral("DELETE FROM sec_RightsObjects"));
        for (const core::MenuEntry &e : core::menuTable()) {
            // Raised before use, so ids run from 1 without gaps: three menu entries give 1, 2 and
            // 3, and 3 is returned. An empty menu returns 0 and leaves an empty table.
            ++objectId;
            c.execute(QStringLiteral("INSERT INTO sec_RightsObjects (ObjectId, ObjectName, ObjectType, MenuName, "
                                     "ObjectLetters) VALUES (:id, :name, :type, :menu, :letters)"),
                      {{"id", objectId},
                       {"name", core::ScrambleText(QString::fromLatin1(e.caption), 40)},
                       {"type", core::ScrambleText(QStringLiteral("Form"), 15)},
                       {"menu", core::ScrambleText(QString::fromLatin1(e.key), 40)},
                       {"letters", core::ScrambleText(QStringLiteral("NA"), 20)}});
        }
    } else {
        c.execute(QStringLiteral("DELETE FROM RightsObjects"));
        for (const core::MenuEntry &e : core::menuTable()) {
            ++objectId;
            // Form and NA are the same for every row here, so they stand in the statement itself;
            // the scrambled branch has to bind them as computed texts.
            c.execute(
                QStringLiteral("INSERT INTO RightsObjects (ObjectId, ObjectName, ObjectType, MenuName, "
                               "ObjectLetters) VALUES (:id, :name, 'Form', :menu, 'NA')"),
                {{"id", objectId}, {"name", QString::fromLatin1(e.caption)}, {"menu", QString::fromLatin1(e.key)}});
        }
    }
    t.commit();
    return objectId;
}

frmCreateRightsObjects::frmCreateRightsObjects(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("frmCreateRightsObjects"));
    setWindowTitle(QStringLiteral("Creating Rights Objects "));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setPicture(QStringLiteral("formGraphicsSmall"));
    cmdStart = new QPushButton(QStringLiteral("Start"), this);
    cmdStart->setObjectName(QStringLiteral("cmdStart"));
    Command1 = new QPushButton(QStringLiteral("Rights Objects Table"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(30, 30, 30, 30);
    layout->addWidget(cmdStart);
    layout->addWidget(Command1);
    setFixedSize(360, 110);
    connect(cmdStart, &QPushButton::clicked, this, [this] { rebuild(RightsTable::Scrambled); });
    connect(Command1, &QPushButton::clicked, this, [this] { rebuild(RightsTable::Plain); });
}

void frmCreateRightsObjects::formLoad() { CenterForm(this); }

void frmCreateRightsObjects::rebuild(RightsTable table)
{
    try {
        rebuildRightsObjects(table);
    } catch (const std::exception &e) {
        ShowErrorMessage(e);
        // Returning here keeps the success message for a rebuild that was committed.
        return;
    }
    widgets::msgBox(QStringLiteral("All Rights Objects Created Successfully"), widgets::Buttons::Ok,
                    widgets::Icon::Information, QStringLiteral("Rights Objects Created"));
}

} // namespace shell
