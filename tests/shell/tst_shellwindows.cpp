// The shell's own windows: About, the toolbar setting, the rights-object
// builder, the scrambler's test window, the tip window, the system search
// window, and the seven search-list presets.
#include "answerer.h"
#include "core/menutable.h"
#include "core/scrambler.h"
#include "platform/db/dialect.h"
#include "platform/searchlist/searchlist.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/datebox.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/textgrid.h"
#include "program.h"
#include "shell/frm_about.h"
#include "shell/frm_cruption.h"
#include "shell/frm_registryconfigration.h"
#include "shell/frm_searchwindowsystem.h"
#include "shell/frmcreaterightsobjects.h"
#include "shell/frmtip.h"
#include "shell/mainwindow.h"
#include "shell/mdi.h"
#include "shell/searchpresets.h"
#include "shell/version.h"
#include "testmain.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QToolBar>

using namespace shell;
using namespace core;
using db::gConnection;
using testsupport::Program;

namespace {
QString registryToolbar()
{
    return settings::getSetting(QStringLiteral("Options"), QStringLiteral("ShowMyToolBar"), QStringLiteral("<none>"));
}

// Null when the window opened under this name is not a W, since qobject_cast checks the real
// class.
template <typename W>
W *open(const char *name)
{
    return qobject_cast<W *>(openWindow(QLatin1String(name)));
}

// What a search list showed, copied out while its dialog was up, so the tests can compare it after
// the dialog has closed.
struct ListSeen {
    QString caption;
    QStringList columns; // field:width
    QStringList firstColumn;
    // Stays -1 if the dialog did not come up, which differs from a list with 0 rows.
    int rows = -1;
    int fontSize = 0;
};

// Runs a preset, records what its list showed, and picks the row whose
// shown first column is pick (or cancels).
ListSeen runList(const std::function<QVariant()> &preset, QVariant *picked = nullptr, const QString &pick = {})
{
    ListSeen seen;
    testsupport::ModalScript script;
    // Set up before preset() is called, because preset() runs the modal dialog and returns after
    // this handler has closed it.
    script.then(QStringLiteral("SearchList"), [&](QDialog *d) {
        seen.caption = d->windowTitle();
        auto *view = d->findChild<QTableView *>(QStringLiteral("lst_Rows"));
        seen.rows = view->model()->rowCount();
        seen.fontSize = view->font().pointSize();
        for (int r = 0; r < seen.rows; ++r)
            seen.firstColumn << view->model()->index(r, 0).data().toString();
        if (!pick.isEmpty()) {
            // The search text leads to the row that Select then takes. A part of the text will do:
            // itemLists finds "Basmati" with "bas".
            d->findChild<QLineEdit *>(QStringLiteral("txt_Search"))->setText(pick);
            testsupport::click(d, QStringLiteral("cmd_Select"));
        } else {
            testsupport::click(d, QStringLiteral("cmd_Cancel"));
        }
    });
    const QVariant v = preset();
    if (picked)
        *picked = v;
    // Read from the shared list object and not from the dialog. It keeps a preset's columns after
    // closing, until another preset sets its own.
    for (const auto &c : mainSearchList().columns())
        seen.columns << QStringLiteral("%1:%2").arg(c.field).arg(c.width);
    return seen;
}

// Type ASSETS and level 3 are fixed; the tests vary nature, parent, area and discontinue. An area
// left out is an invalid QVariant and means no area.
void addAccount(int no, const char *title, const char *nature, int parent, QVariant area = {}, int discontinue = 0)
{
    gConnection.execute(QStringLiteral("INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                                       "ParentAccount, AccountLevel, AreaID, Discontinue) "
                                       "VALUES (:no, :t, 'ASSETS', :n, :p, 3, :a, :d)"),
                        {{"no", no},
                         {"t", QLatin1String(title)},
                         {"n", QLatin1String(nature)},
                         {"p", parent},
                         {"a", area},
                         {"d", discontinue}});
}
} // namespace

// Tests the shell's windows against a real database, the settings store and globals such as
// gShowMyToolBar. Program(false) leaves the login to the test, so settings and rows can be put in
// place first. Answers to message boxes are scripted before the step that raises them, or that
// step would meet an unexpected message.
class TestShellWindows : public QObject {
    Q_OBJECT
private slots:
    void aboutWindow_data()
    {
        QTest::addColumn<bool>("company");
        QTest::newRow("no company profile") << false;
        QTest::newRow("company profile") << true;
    }
    void aboutWindow()
    {
        QFETCH(bool, company);
        // The login comes later, so the company row is in the database before anything done at
        // login could look for it.
        Program p(false);
        if (company)
            gConnection.execute(QStringLiteral("INSERT INTO CompanyInfo (CompanyName, LetterHeadFooter) "
                                               "VALUES ('Saleem Traders', 'Grain Market, Multan')"));
        p.login(QStringLiteral("ADMINISTRATOR"), QStringLiteral("pw"));
        // Opened by its menu key, so the link from menu to window is tested along with the window.
        DispatchMenuKey(QStringLiteral("mnuUtil_frmAbout"));
        auto *about = qobject_cast<frm_About *>(openedWindow(QStringLiteral("frm_About")));
        QVERIFY(about);
        QCOMPARE(about->windowTitle(), QStringLiteral("About Tavo"));
        QCOMPARE(about->lblVersion->text(), QStringLiteral("Version ") + versionText());
        QCOMPARE(about->lbl_COMPANY->text(), company ? QStringLiteral("Saleem Traders") : QString());
        QCOMPARE(about->lbl_COMPANYFooter->text(), company ? QStringLiteral("Grain Market, Multan") : QString());
        // The flag is looked for on the parent, the frame around the window in the MDI area, not
        // on the window itself.
        QVERIFY(about->parentWidget()->windowFlags() & Qt::FramelessWindowHint);
        // OK is the default and the cancel button.
        QTest::keyClick(about->cmdOK, Qt::Key_Escape);
        QTRY_VERIFY(!openedWindow(QStringLiteral("frm_About")));
        QTRY_VERIFY(p.children().isEmpty()); // its frame goes with it
    }

    // stored is the setting before login, with a null text for a setting not written. ticked is
    // what the window must show, tickTo what the test sets, and storedAfter what saving must
    // leave.
    void toolbarSetting_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("tickTo");
        QTest::addColumn<QString>("storedAfter");
        QTest::newRow("missing, shown") << QString() << false << true << "1";
        // A stored value other than 0 and 1 counts as ticked, but saving writes the box and not
        // the old value, so 2 becomes 1.
        QTest::newRow("2 shows ticked, stores 1") << "2" << true << true << "1";
        QTest::newRow("1, hidden") << "1" << true << false << "0";
    }
    void toolbarSetting()
    {
        QFETCH(QString, stored);
        QFETCH(bool, ticked);
        QFETCH(bool, tickTo);
        QFETCH(QString, storedAfter);
        Program p(false);
        // isNull and not isEmpty: a null text stands for the missing setting, which must stay
        // unwritten.
        if (!stored.isNull())
            settings::saveSetting(QStringLiteral("Options"), QStringLiteral("ShowMyToolBar"), stored);
        p.login(QStringLiteral("ADMINISTRATOR"), QStringLiteral("pw"));
        // Taken after login, when the stored setting has had its effect, and compared again after
        // closing without saving.
        const bool shownBefore = p.main()->Toolbar1()->isVisible();
        DispatchMenuKey(QStringLiteral("mnuShowToolBar"));
        auto *w = qobject_cast<frm_RegistryConfigration *>(openedWindow(QStringLiteral("frm_RegistryConfigration")));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Registry Configurations"));
        QCOMPARE(w->Chk_ShowMainToolBar->isChecked(), ticked);
        QCOMPARE(w->StatusBar1->panelText(1), QStringLiteral("Registry Configurations Settigns..."));
        QCOMPARE(w->picture(), QStringLiteral("formGraphicsMedium"));

        // Close after a change: nothing stored, nothing shown.
        w->Chk_ShowMainToolBar->setChecked(!ticked);
        w->cmd_Close->click();
        QTRY_VERIFY(!openedWindow(QStringLiteral("frm_RegistryConfigration")));
        QCOMPARE(registryToolbar(), stored.isNull() ? QStringLiteral("<none>") : stored);
        QCOMPARE(p.main()->Toolbar1()->isVisible(), shownBefore);

        // The first window is gone, so this makes a new one, and w has to be fetched again.
        DispatchMenuKey(QStringLiteral("mnuShowToolBar"));
        w = qobject_cast<frm_RegistryConfigration *>(openedWindow(QStringLiteral("frm_RegistryConfigration")));
        w->Chk_ShowMainToolBar->setChecked(tickTo);
        testsupport::ScriptedAnswerer answers;
        answers.expect(QStringLiteral("Tavo"), QStringLiteral("Registry Configurations Saved Successfully"));
        w->cmd_Transfer->click();
        QVERIFY(answers.clean());
        QCOMPARE(answers.shown().first().icon, widgets::Icon::Information);
        QCOMPARE(registryToolbar(), storedAfter);
        // Saving has to bring three things in line: the stored text, the visible toolbar and
        // gShowMyToolBar. If one were left behind, the toolbar and the next opening of this window
        // would disagree.
        QCOMPARE(p.main()->Toolbar1()->isVisible(), tickTo);
        QCOMPARE(gShowMyToolBar, storedAfter.toInt());
        QTRY_VERIFY(!openedWindow(QStringLiteral("frm_RegistryConfigration")));
    }

    // Opened while another child is in front, the window still shows the
    // setting, and Update Data keeps it.
    void toolbarSettingAfterAnotherWindow_data()
    {
        // The list mixes menu keys and plain window names. The test tells them apart by the "mnu"
        // at the start.
        QTest::addColumn<QStringList>("before"); // menu keys opened first
        QTest::newRow("About") << QStringList{QStringLiteral("mnuUtil_frmAbout")};
        QTest::newRow("another window, then About")
            << QStringList{QStringLiteral("frm_RegionInfo"), QStringLiteral("mnuUtil_frmAbout")};
    }
    void toolbarSettingAfterAnotherWindow()
    {
        QFETCH(QStringList, before);
        Program p(false);
        // Stored before login, so that the toolbar is up from the start.
        settings::saveSetting(QStringLiteral("Options"), QStringLiteral("ShowMyToolBar"), QStringLiteral("1"));
        p.login(QStringLiteral("ADMINISTRATOR"), QStringLiteral("pw"));
        QVERIFY(p.main()->Toolbar1()->isVisible());
        for (const QString &key : before) {
            if (key.startsWith(QLatin1String("mnu")))
                DispatchMenuKey(key);
            else
                openWindow(key);
        }
        DispatchMenuKey(QStringLiteral("mnuShowToolBar"));
        auto *w = qobject_cast<frm_RegistryConfigration *>(openedWindow(QStringLiteral("frm_RegistryConfigration")));
        QVERIFY(w);
        QVERIFY(w->Chk_ShowMainToolBar->isChecked());
        QCOMPARE(w->StatusBar1->panelText(1), QStringLiteral("Registry Configurations Settigns..."));

        // Away to About and back: the window reads the setting again.
        w->StatusBar1->setPanelText(1, QString());
        // Changes the variable and leaves the stored setting at "1". If the box is unticked on
        // return, the window has read the variable and not the settings store.
        gShowMyToolBar = 0;
        DispatchMenuKey(QStringLiteral("mnuUtil_frmAbout"));
        // Still empty while About is in front: the text comes back when this window is activated,
        // not when another one is.
        QCOMPARE(w->StatusBar1->panelText(1), QString());
        // The window is already open, so this activates it. The panel text cleared above returns,
        // which shows that activation ran its setup again.
        DispatchMenuKey(QStringLiteral("mnuShowToolBar"));
        QCOMPARE(w->StatusBar1->panelText(1), QStringLiteral("Registry Configurations Settigns..."));
        QVERIFY(!w->Chk_ShowMainToolBar->isChecked());
        // The way back through openWindow instead of the menu must refresh the box too. It also
        // leaves the box ticked for the save below.
        gShowMyToolBar = 1;
        openWindow(QStringLiteral("frm_About"));
        openWindow(QStringLiteral("frm_RegistryConfigration"));
        QVERIFY(w->Chk_ShowMainToolBar->isChecked());

        testsupport::ScriptedAnswerer answers;
        answers.expect(QStringLiteral("Tavo"), QStringLiteral("Registry Configurations Saved Successfully"));
        w->cmd_Transfer->click();
        QVERIFY(answers.clean());
        QCOMPARE(registryToolbar(), QStringLiteral("1"));
        QVERIFY(p.main()->Toolbar1()->isVisible());
    }

    void rightsObjects()
    {
        // The window is made directly on the stack and not opened through the shell, so a database
        // is enough and no Program is needed.
        testsupport::FreshDatabase fresh;
        // Turns a table into one text per row, "id|name|menu|type|letters", in the order of the
        // IDs. The scrambled table is unscrambled on the way, so both tables can be compared with
        // the same lists.
        auto objects = [](const char *table) {
            QStringList out;
            db::Recordset r = gConnection.query(QStringLiteral("SELECT ObjectId, ObjectName, MenuName, ObjectType, "
                                                               "ObjectLetters FROM %1 ORDER BY ObjectId")
                                                    .arg(QLatin1String(table)));
            for (; !r.eof(); r.moveNext()) {
                const bool scrambled = QLatin1String(table) == QLatin1String("sec_RightsObjects");
                auto text = [&](const char *c) {
                    // Scrambled columns are fetched as raw bytes, the form UnscrambleText works
                    // on. Reading them as text could change them.
                    return scrambled ? UnscrambleText(r.bytes(QLatin1String(c))) : r.text(QLatin1String(c));
                };
                // The four texts go into a single arg() call, so a % inside one of them is not
                // taken for a place marker of the next.
                out << QStringLiteral("%1|%2|%3|%4|%5")
                           .arg(r.integer(QStringLiteral("ObjectId")))
                           .arg(text("ObjectName"), text("MenuName"), text("ObjectType"), text("ObjectLetters"));
            }
            return out;
        };
        // Makes the plain table shorter than the full set of 95. This shows that Start leaves it
        // alone and that Command1 later fills it up.
        gConnection.execute(QStringLiteral("DELETE FROM RightsObjects WHERE ObjectId > 90"));
        const QStringList plainBefore = objects("RightsObjects");

        frmCreateRightsObjects w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Creating Rights Objects "));
        testsupport::ScriptedAnswerer answers;
        answers.expect(QStringLiteral("Rights Objects Created"),
                       QStringLiteral("All Rights Objects Created Successfully"));
        w.cmdStart->click();
        QVERIFY(answers.clean());
        const QStringList first = objects("sec_RightsObjects");
        // The IDs run from 1 without gaps, so the object with ID n is at index n - 1: ID 7, a
        // separator without a menu name, is at index 6.
        QCOMPARE(first.size(), 95);
        QCOMPARE(first.at(0), QStringLiteral("1|&General|mnu_General|Form|NA"));
        QCOMPARE(first.at(4), QStringLiteral("5|Chart Of Accounts|mnuGeneralCOA|Form|NA"));
        QCOMPARE(first.at(6), QStringLiteral("7|-||Form|NA"));
        QCOMPARE(first.at(30), QStringLiteral("31|Journal Voucher|mnuAccJV|Form|NA"));
        QCOMPARE(first.at(94), QStringLiteral("95|Registry Configurations|mnuShowToolBar|Form|NA"));
        db::Recordset widths = gConnection.query(QStringLiteral("SELECT MenuName, ObjectType FROM sec_RightsObjects "
                                                                "WHERE ObjectId = 7"));
        // Scrambled values fill the whole column width, however short the text. Row 7 has an empty
        // MenuName and still takes 40 bytes, and "Form" takes 15.
        QCOMPARE(widths.bytes(QStringLiteral("MenuName")).size(), 40);
        QCOMPARE(widths.bytes(QStringLiteral("ObjectType")).size(), 15);
        QCOMPARE(objects("RightsObjects"), plainBefore); // Start leaves the plain table alone

        // A second build must replace the rows. If it added to them, the list would grow past 95.
        rebuildRightsObjects(RightsTable::Scrambled);
        QCOMPARE(objects("sec_RightsObjects"), first);

        answers.expect(QStringLiteral("Rights Objects Created"),
                       QStringLiteral("All Rights Objects Created Successfully"));
        // Command1 builds the plain table. The two tables must hold the same objects once the
        // scrambled one is decoded.
        w.Command1->click();
        QCOMPARE(objects("RightsObjects"), first);

        // A failure part-way leaves the rows that were there.
        gConnection.execute(QStringLiteral("DELETE FROM sec_RightsObjects WHERE ObjectId > 94"));
        // Now 94 rows. The list differs from an empty table and from a full build, so finding it
        // again later can only mean that the rebuild was undone.
        const QStringList before = objects("sec_RightsObjects");
        // Both triggers refuse the object with ID 50, so a rebuild fails after 49 inserts. SQLite
        // raises the error inside the trigger, while PostgreSQL needs a function for it.
        if (gConnection.isSqlite()) {
            gConnection.execute(QStringLiteral("CREATE TRIGGER StopAt50 BEFORE INSERT ON sec_RightsObjects "
                                               "WHEN NEW.ObjectId = 50 BEGIN SELECT RAISE(ABORT, 'stopped'); END"));
        } else {
            gConnection.execute(QStringLiteral("CREATE FUNCTION stop_at_50() RETURNS trigger AS $$ BEGIN "
                                               "IF NEW.ObjectId = 50 THEN RAISE EXCEPTION 'stopped'; END IF; "
                                               "RETURN NEW; END $$ LANGUAGE plpgsql"));
            gConnection.execute(QStringLiteral("CREATE TRIGGER StopAt50 BEFORE INSERT ON sec_RightsObjects "
                                               "FOR EACH ROW EXECUTE FUNCTION stop_at_50()"));
        }
        answers.expectAny();
        w.cmdStart->click();
        QVERIFY(answers.clean());
        QCOMPARE(answers.shown().last().title, QStringLiteral("Error occured"));
        QVERIFY(answers.shown().last().text.contains(QLatin1String("stopped")));
        // The old rows have to be back and the 49 new ones gone, which takes one transaction
        // around the deleting and the inserting.
        QCOMPARE(objects("sec_RightsObjects"), before);
    }

    void scramblerTestWindow()
    {
        frm_Cruption w;
        // The title begins with 53 blanks, and they are part of the expected text.
        QCOMPARE(w.windowTitle(), QString(53, u' ') + QStringLiteral("Cruption Vs Decrption"));
        QVERIFY(w.txt_Result->isReadOnly());
        w.txt_String->setText(QStringLiteral("abc"));
        // Despite its name, cmdDecruption is the button that scrambles: "abc" becomes 20
        // characters. cmdCruption below turns them back into "abc".
        w.cmdDecruption->click();
        const QString scrambled = w.txt_Result->text();
        QCOMPARE(scrambled.size(), 20);
        w.txt_String->setText(scrambled);
        w.cmdCruption->click();
        QCOMPARE(w.txt_Result->text(), QStringLiteral("abc"));
        w.txt_String->clear();
        w.cmdDecruption->click();
        // An empty text is scrambled to the full length as well. There is no character before the
        // end marker, so the marker stands first.
        QCOMPARE(w.txt_Result->text().size(), 20);
        QCOMPARE(w.txt_Result->text().at(0).unicode(), ushort(scramblerSettings().endMarker));
    }

    void scramblerWindowClearsOnActivation()
    {
        Program p;
        registerWindow(QStringLiteral("frm_Cruption"), [] { return new frm_Cruption; });
        auto *w = open<frm_Cruption>("frm_Cruption");
        w->txt_String->setText(QStringLiteral("left over"));
        w->txt_Result->setText(QStringLiteral("left over"));
        // Another child has to come to the front first. Otherwise opening frm_Cruption again would
        // change nothing and cause no activation.
        p.openProbe(QStringLiteral("frm_Other"));
        openWindow(QStringLiteral("frm_Cruption"));
        QCOMPARE(w->txt_String->text(), QString());
        QCOMPARE(w->txt_Result->text(), QString());
    }

    void tipWindow_data()
    {
        QTest::addColumn<QStringList>("lines"); // empty list: no file
        // Needed beside lines, because a missing file and an empty file both have an empty list
        // but must show different texts.
        QTest::addColumn<bool>("file");
        QTest::newRow("no file") << QStringList() << false;
        QTest::newRow("empty file") << QStringList() << true;
        QTest::newRow("one tip") << QStringList{QStringLiteral("F2 opens the cash payment voucher.")} << true;
        // The blank line in the middle counts as a tip of its own, so the list has three entries.
        QTest::newRow("three tips") << QStringList{QStringLiteral("one"), QString(), QStringLiteral("three")} << true;
    }
    void tipWindow()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, file);
        Program p;
        const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("TIPOFDAY.TXT"));
        // The file is the program's, beside it: a second run of these tests
        // at the same time waits its turn.
        QLockFile turn(path + QStringLiteral(".lock"));
        // With 0 a lock is not taken for stale because of its age, so a slow run elsewhere does
        // not lose its turn.
        turn.setStaleLockTime(0);
        QVERIFY(turn.lock());
        // A file left by a broken-off run would spoil the "no file" case.
        QFile::remove(path);
        if (file) {
            // f lives in this block, so the file is closed and fully written before the window
            // reads it.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            for (const QString &l : lines)
                f.write((l + QStringLiteral("\r\n")).toUtf8());
        }
        // Starts from "0" to show that opening the window by itself ticks the box and stores "1".
        settings::saveSetting(QStringLiteral("Options"), QStringLiteral("Show Tips at Startup"), QStringLiteral("0"));
        registerWindow(QStringLiteral("frmTip"), [] { return new frmTip; });
        auto *tip = open<frmTip>("frmTip");
        // The window has read the tips by now, so the later checks work from its memory. Removed
        // early, the file does not stay behind if a check below fails.
        QFile::remove(path);
        QCOMPARE(tip->windowTitle(), QStringLiteral("Tip of the Day"));
        QVERIFY(tip->chkLoadTipsAtStartup->isChecked());
        QCOMPARE(settings::getSetting(QStringLiteral("Options"), QStringLiteral("Show Tips at Startup")),
                 QStringLiteral("1"));
        if (!file) {
            QCOMPARE(tip->lblTipText->text(),
                     QStringLiteral("That the TIPOFDAY.TXT file was not found? \r\n\r\nCreate a text file named "
                                    "TIPOFDAY.TXT using NotePad with 1 tip per line. Then place it in the same "
                                    "directory as the application. "));
            // Without tips, Next Tip must leave the explanation standing and not fail on an empty
            // list.
            const QString before = tip->lblTipText->text();
            tip->cmdNextTip->click();
            QCOMPARE(tip->lblTipText->text(), before);
        } else if (lines.isEmpty()) {
            QCOMPARE(tip->lblTipText->text(), QString());
        } else {
            QCOMPARE(tip->tips(), lines);
            // No order of the tips is assumed. Ten steps through at most three tips check that the
            // number stays in range and fits the text shown.
            for (int i = 0; i < 10; ++i) {
                tip->cmdNextTip->click();
                QVERIFY(tip->currentTip() >= 1 && tip->currentTip() <= lines.size());
                // currentTip() counts from 1 and the list from 0, hence the - 1.
                QCOMPARE(tip->lblTipText->text(), lines.at(tip->currentTip() - 1));
            }
        }
        // A click and not setChecked, so the window sees it as the user's doing. The setting is
        // stored at once, before OK is pressed.
        tip->chkLoadTipsAtStartup->click();
        QCOMPARE(settings::getSetting(QStringLiteral("Options"), QStringLiteral("Show Tips at Startup")),
                 QStringLiteral("0"));
        tip->cmdOK->click();
        QTRY_VERIFY(!openedWindow(QStringLiteral("frmTip")));
    }

    void systemSearchWindowWithoutItsTables()
    {
        Program p;
        // Stands for the window that asked for the search. It is to be locked while the search is
        // open and released afterwards.
        testsupport::Probe *caller = p.openProbe(QStringLiteral("frm_Caller"));
        testsupport::ScriptedAnswerer answers;
        answers.expectAny();
        auto *w = new frm_SearchWindowSystem;
        // The kind of search and the caller are set before showChild, because showing the window
        // already sets its title and locks the caller.
        w->gSelectedSearchWindow = 2;
        w->gCallingObject = caller;
        QSignalSpy closed(w, &frm_SearchWindowSystem::searchClosed);
        showChild(w);
        QVERIFY(answers.clean());
        // One message in total, although more than one of the tables it wants is missing.
        QCOMPARE(answers.shown().size(), 1);
        QCOMPARE(answers.shown().first().title, QStringLiteral("Search Window - Result Vouchers"));
        QVERIFY(answers.shown().first().text.contains(QLatin1String("StudentsInfo")));
        QCOMPARE(w->windowTitle(), QStringLiteral("Search Window - Result Vouchers"));
        QCOMPARE(w->lbl_Caption->text(), w->windowTitle());
        QVERIFY(w->gExists);
        QVERIFY(!caller->isEnabled());
        // The voucher number starts with the prefix of this kind of search, here "RV-".
        QCOMPARE(w->txt_VNo->text(), QStringLiteral("RV-"));
        QCOMPARE(w->dbc_Session->rowCount(), 1); // sessions are ours
        QCOMPARE(w->dtp_From->value(), gSessionStartDate);
        QCOMPARE(w->Grid->Cols(), 7);
        // Row 0 holds the headings, and 6 is the last of the seven columns.
        QCOMPARE(w->Grid->TextMatrix(0, 6), QStringLiteral("Sec. Course Name"));
        QCOMPARE(w->StatusBar1->panelText(1), QStringLiteral("Student records are not kept in this database."));
        // Show says nothing more and changes nothing.
        w->cmd_Show->click();
        QCOMPARE(answers.shown().size(), 1);
        // The one row is the heading row, so the grid is empty.
        QCOMPARE(w->Grid->Rows(), 1);
        w->Cmd_Cancel->click();
        QTRY_COMPARE(closed.count(), 1);
        // An invalid value tells the caller that nothing was chosen. A picked row sends its ID
        // instead, as systemSearchWindowPicks shows.
        QVERIFY(!closed.first().at(0).isValid());
        QVERIFY(caller->isEnabled());
    }

    void systemSearchQueryBindsItsValues()
    {
        Program p;
        auto *w = new frm_SearchWindowSystem;
        w->gSelectedSearchWindow = 4;
        testsupport::ScriptedAnswerer answers;
        // The student tables are missing here as well, so opening gives its message, which has to
        // be answered before the query can be looked at.
        answers.expectAny();
        showChild(w);
        // A number followed by SQL text. Just the leading 12 may come through, and as the bound
        // value vno, not as part of the statement.
        w->txt_refNo->setText(QStringLiteral("12'; DROP TABLE Accounts; --"));
        w->dtp_From->setValue(QDate(2024, 1, 1));
        w->dtp_To->clearValue();
        db::Params params;
        const QString sql = w->searchQuery(&params);
        QVERIFY(!sql.contains(QLatin1String("DROP")));
        // The receipt type is bound as :type too, so it must not appear in the statement.
        QVERIFY(!sql.contains(QLatin1String("PACKAGE FEE")));
        QCOMPARE(params.value(QStringLiteral("type")).toString(), QStringLiteral("PACKAGE FEE"));
        QCOMPARE(params.value(QStringLiteral("vno")).toLongLong(), 12);
        QVERIFY(sql.contains(QLatin1String("ReceiptInfo.ReceiptDate = :dateFrom"))); // a From date alone is exact
        w->dtp_From->clearValue();
        QVERIFY(w->dtp_To->isEmpty());
        // Emptied because the same map is used again and would still hold the values of the first
        // query.
        params.clear();
        QVERIFY(!w->searchQuery(&params).contains(QLatin1String(":dateFrom")));
        w->close();
    }

    void systemSearchWindowPicks()
    {
        Program p;
        // A small set of the tables the window searches. The view joins SessionInfo, so the
        // students use session 1, which must exist. Student 31 has roll number 20 and student 32
        // has 10, the reverse of their IDs, so sorting by roll number can be told from sorting by
        // ID.
        for (const char *sql :
             {"CREATE TABLE CollegeInfo (CollegeID INTEGER, CollegeName VARCHAR(50), Discontinue SMALLINT)",
              "CREATE TABLE CourseInfo (CourseID INTEGER, CourseName VARCHAR(50), Discontinue SMALLINT)",
              "CREATE TABLE SectionInfo (SectionID INTEGER, SectionName VARCHAR(50), Discontinue SMALLINT)",
              "CREATE TABLE StudentsInfo (StudentID INTEGER, RollNo INTEGER, StudentName VARCHAR(50), "
              "FatherName VARCHAR(50), SessionID INTEGER, CollegeID INTEGER, CourseID INTEGER, SectionID INTEGER, "
              "Discontinue SMALLINT)",
              "CREATE TABLE ResultInfo (ResultID INTEGER, ResultVNo INTEGER, ResultDate DATE, ReultName VARCHAR(50), "
              "SessionID INTEGER, CollegeID INTEGER, CourseID INTEGER, SectionID INTEGER, LoginID INTEGER)",
              "CREATE TABLE ReceiptInfo (ReceiptID INTEGER, ReceiptVNo INTEGER, ReceiptDate DATE, Amount INTEGER, "
              "StudentID INTEGER, Type VARCHAR(20))",
              "CREATE VIEW vw_StudentsInfo AS SELECT s.*, se.SessionTitle, c.CollegeName, co.CourseName, "
              "sc.SectionName FROM StudentsInfo s JOIN SessionInfo se ON se.SessionID = s.SessionID "
              "JOIN CollegeInfo c ON c.CollegeID = s.CollegeID JOIN CourseInfo co ON co.CourseID = s.CourseID "
              "JOIN SectionInfo sc ON sc.SectionID = s.SectionID",
              "INSERT INTO CollegeInfo VALUES (1, 'City College', 0)",
              "INSERT INTO CourseInfo VALUES (1, 'Commerce', 0)", "INSERT INTO SectionInfo VALUES (1, 'A', 0)",
              "INSERT INTO StudentsInfo VALUES (31, 20, 'Bilal', 'Aslam', 1, 1, 1, 1, 0)",
              "INSERT INTO StudentsInfo VALUES (32, 10, 'Asad', 'Kamal', 1, 1, 1, 1, 0)"})
            gConnection.execute(QLatin1String(sql));
        testsupport::ScriptedAnswerer answers;
        auto *w = new frm_SearchWindowSystem;
        w->gSelectedSearchWindow = 0;
        QSignalSpy closed(w, &frm_SearchWindowSystem::searchClosed);
        showChild(w);
        QVERIFY(answers.clean()); // the tables are there: nothing to report
        QCOMPARE(w->dbc_Student->rowCount(), 2);
        QCOMPARE(w->StatusBar1->panelText(1), QStringLiteral("Ready"));
        w->cmd_Show->click();
        QCOMPARE(w->StatusBar1->panelText(1), QStringLiteral("2 Items Found."));
        // The heading row and two students.
        QCOMPARE(w->Grid->Rows(), 3);
        QCOMPARE(w->Grid->TextMatrix(1, 2), QStringLiteral("Asad - Kamal")); // by roll number
        QCOMPARE(w->Grid->TextMatrix(2, 1), QStringLiteral("20"));
        // Row 2 is roll number 20, Bilal, whose ID is 31. Enter in the grid picks the current row.
        w->Grid->setRow(2);
        QTest::keyClick(w->Grid, Qt::Key_Return);
        QTRY_COMPARE(closed.count(), 1);
        QCOMPARE(closed.first().at(0).toLongLong(), 31);
        // The record set stands on the chosen student, so a caller can read more than the ID that
        // the signal carries.
        QCOMPARE(w->gCurrentRs.integer(QStringLiteral("StudentID")), 31);
    }

    // preset is the index into the array in presets(). A column is written as field:width, and
    // width 0 hides it: ItemID is the key that a pick returns but is not shown.
    void presets_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<int>("fontSize");
        QTest::newRow("accounts by number")
            << 0 << "Account No Search List ..."
            << QStringList{"AccountNo:1600", "AccountTitle:8500", "AccountType:3800"} << 16;
        QTest::newRow("accounts by title")
            << 1 << "Account No Search List ..."
            << QStringList{"AccountTitle:8500", "AccountType:3800", "AccountNo:1600"} << 16;
        QTest::newRow("items by code") << 2 << "Items Codes Search List ..."
                                       << QStringList{"ItemCode:2000", "ItemID:0", "ItemName:6000", "GroupName:5500"}
                                       << 16;
        QTest::newRow("items by name") << 3 << "Items Name Search List ..."
                                       << QStringList{"ItemName:6000", "ItemID:0", "ItemCode:1300", "SRate:1100",
                                                      "GroupName:5500"}
                                       << 16;
        QTest::newRow("groups") << 4 << "Sub Party Name Search List ..."
                                << QStringList{"GroupID:0", "GroupName:11000", "GroupCode:2000"} << 16;
        QTest::newRow("areas") << 5 << "Area Name Search List ..."
                               << QStringList{"AreaID:0", "AreaName:11000", "AreaCode:2000"} << 16;
        // The expected 9 is the size the test sets itself. The other presets set 16.
        QTest::newRow("networks keep the font") << 6 << "Network Search List ..." << QStringList{"Network:6000"} << 9;
    }
    void presets()
    {
        QFETCH(int, preset);
        QFETCH(QString, caption);
        QFETCH(QStringList, columns);
        QFETCH(int, fontSize);
        Program p;
        // The order must match the preset numbers in presets_data, since the rows pick their
        // function by position.
        const std::function<QVariant()> presets[] = {
            [] { return SearchAccountsByNumber(); }, [] { return SearchAccountsByTitle(); },
            [] { return SearchItemsByCode(); },      [] { return SearchItemsByName(); },
            [] { return SearchGroups(); },           [] { return SearchAreas(); },
            [] { return SearchNetworks(); }};
        searchlist::SearchList &list = mainSearchList();
        QCOMPARE(list.objectName(), QStringLiteral("Zo_Search"));
        list.GridFont().setPointSize(9);
        // Another list first: the preset's own columns only.
        runList(presets[(preset + 1) % 7]);
        // Set again because the list before may have changed it. For networks, number 6, the one
        // before is (6 + 1) % 7 = 0, accounts by number, which leaves 16.
        list.GridFont().setPointSize(9);
        // Filled beforehand, so that an invalid value at the end must have come from the cancelled
        // list.
        QVariant picked = QStringLiteral("left over");
        const ListSeen seen = runList(presets[preset], &picked);
        QCOMPARE(seen.caption, caption);
        QCOMPARE(seen.columns, columns);
        QCOMPARE(seen.fontSize, fontSize);
        QCOMPARE(list.ListWidth, 14750);
        QCOMPARE(list.ListHeight, 10500);
        QCOMPARE(list.ListMode, 2);
        QCOMPARE(list.DisplayField, list.SearchField);
        QVERIFY(!picked.isValid()); // cancelled: nothing
        // The list object is shared, so a value left in it could pass for the pick of the next
        // search.
        QVERIFY(!list.SelectedValue().isValid());
    }

    void accountLists()
    {
        Program p;
        // Gives one account an area, to see the area name appear in its title.
        const qint64 area = gConnection.insertReturning(
            QStringLiteral("INSERT INTO Area (AreaCode, AreaName, RegionID, Discontinue) VALUES (5, 'Multan', NULL, 0) "
                           "RETURNING AreaID"));
        // Together with the Cash account 110001 that is already there, these are three current
        // detail accounts, one discontinued account and one general account.
        addAccount(110002, "Bank", "Detail", 110000);
        addAccount(110003, "Ali", "Detail", 110000, area);
        addAccount(110004, "Closed", "Detail", 110000, QVariant(), 1);
        addAccount(120000, "Stock", "General", 100000);

        ListSeen titles = runList([] { return SearchAccountsByTitle(); });
        // Sorted first, so the check does not depend on the order of the list.
        titles.firstColumn.sort();
        // The shown title is made of title, area and number. Without an area that part drops out,
        // as in "Bank 110002". Closed is discontinued and Stock is general, so both are missing.
        QCOMPARE(titles.firstColumn, (QStringList{"Ali Multan 110003", "Bank 110002", "Cash 110001"}));
        QVariant picked;
        const ListSeen numbers = runList([] { return SearchAccountsByNumber(); }, &picked, QStringLiteral("110003"));
        QCOMPARE(numbers.rows, 3);
        QCOMPARE(picked.toLongLong(), 110003);
        QVERIFY(!mainSearchList().SelectedValue().isValid()); // handed over, not kept
        // nature 1: the general accounts.
        const ListSeen general = runList([] { return SearchAccountsByNumber(1); });
        QVERIFY(general.firstColumn.contains(QStringLiteral("120000")));
        QVERIFY(!general.firstColumn.contains(QStringLiteral("110001")));
        // Parent and type lists narrow the list; they are values, never SQL.
        const ListSeen none = runList([] { return SearchAccountsByTitle(0, {QStringLiteral("X') OR (1=1")}); });
        // The text is compared as an account type that no account has, so the list is empty. Put
        // into the statement as it stands, its OR (1=1) would have let accounts through.
        QCOMPARE(none.rows, 0);
        // Bank, Ali and Cash lie under 110000. Closed does too, but it is discontinued and stays
        // out.
        const ListSeen parent = runList([] { return SearchAccountsByNumber(0, {}, {110000}); });
        QCOMPARE(parent.rows, 3);
    }

    void itemLists()
    {
        Program p;
        // Two groups of different type, each given one item below, so a filter on the type changes
        // the number of rows.
        const qint64 goods = gConnection.insertReturning(
            QStringLiteral("INSERT INTO Groups (GroupName, Type) VALUES ('Rice', 1) RETURNING GroupID"));
        const qint64 party = gConnection.insertReturning(
            QStringLiteral("INSERT INTO Groups (GroupName, Type) VALUES ('Brokers', 2) RETURNING GroupID"));
        const qint64 basmati = gConnection.insertReturning(
            QStringLiteral("INSERT INTO Items (ItemCode, ItemName, GroupID, SRate) VALUES (101, 'Basmati', :g, 250) "
                           "RETURNING ItemID"),
            {{"g", goods}});
        gConnection.execute(QStringLiteral("INSERT INTO Items (ItemCode, ItemName, GroupID) VALUES (102, 'Odd', :g)"),
                            {{"g", party}});
        // Without a type both items are listed. With type 1 only Basmati is left, since Odd
        // belongs to a group of type 2.
        QCOMPARE(runList([] { return SearchItemsByCode(); }).rows, 2);
        QCOMPARE(runList([] { return SearchItemsByCode(1); }).rows, 1);
        // nullopt and an empty group list both mean no narrowing.
        QCOMPARE(runList([] { return SearchItemsByName(std::nullopt, {}); }).rows, 2);
        QVariant picked;
        // Type and group list both fit Basmati, and the search text matches without regard to
        // case.
        runList([&] { return SearchItemsByName(1, {goods}); }, &picked, QStringLiteral("bas"));
        QCOMPARE(picked.toLongLong(), basmati); // the hidden key, not the code shown
        // The first column of this list is GroupID, which has width 0. The model still delivers
        // it, so the check can read the ID as text.
        QCOMPARE(runList([] { return SearchGroups(2); }).firstColumn, QStringList{QString::number(party)});
    }
};

TAVO_TEST_MAIN(TestShellWindows)
#include "tst_shellwindows.moc"
