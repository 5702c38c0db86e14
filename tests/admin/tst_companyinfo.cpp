// The company profile: entry state on an empty table, the checks and their
// order, texts stored trimmed and as typed, pictures stored whole as read
// when chosen (never read again), a file that is no picture refused, the
// one row kept when another workstation saved first, Esc closing unasked,
// a saved profile the program's company at once, a long name shown whole.
#include "admin/frmcompanyinfo.h"
#include "admindesk.h"
#include "core/appconfig.h"
#include "modal.h"
#include "platform/widgets/multilinebox.h"
#include "testmain.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextCursor>

using namespace testsupport;
using admin::frmCompanyInfo;
using db::gConnection;

namespace {

frmCompanyInfo *openProfile(AdminDesk &d) { return d.open<frmCompanyInfo>(QStringLiteral("mnuCompanyInfo")); }

// The encoding happens in memory, and the same array later serves both as the file's content and
// as the value expected in the table. JPEG loses detail, so a picture decoded and encoded again
// need not give these bytes: the comparison holds only if the bytes are stored as read.
QByteArray jpegBytes(const QColor &colour)
{
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// The QFile goes out of scope on return, which closes it and flushes the bytes, so the file is
// complete before a caller hands its path to the dialog.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Chooses the file in the picture's own dialog.
void choose(QPushButton *browse, const QString &path)
{
    // The script has to stand ready before the click, because the dialog is up while click() is
    // still running and nothing after that line could answer it.
    ModalScript script;
    script.then(QStringLiteral("dlg_OpenImageFile"), [path](QDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Open Image File...."));
        // The whole path in the name box: the dialog's own folder model,
        // filled by a thread of its own, plays no part.
        auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        // accept() can leave the dialog open, so the name is set and accepted again, with 20 ms
        // between tries. A hundred tries give it about two seconds before the loop ends.
        for (int tries = 0; tries < 100 && d->isVisible(); ++tries) {
            name->setText(path);
            QMetaObject::invokeMethod(d, "accept");
            if (d->isVisible())
                QTest::qWait(20);
        }
    });
    browse->click();
    // A failed check in a helper leaves only the helper: the test is marked as failed, but its own
    // lines after choose() still run.
    QVERIFY2(script.done() && script.problems().isEmpty(), qPrintable(script.problems().join('\n')));
}

// A column name cannot be a bound parameter, so it is put into the SQL text; callers pass
// literals. Without a WHERE the answer is clear only while the table holds one row.
QByteArray storedBytes(const QString &column)
{
    return gConnection.scalar(QStringLiteral("SELECT %1 FROM CompanyInfo").arg(column)).toByteArray();
}

qint64 profiles() { return countOf(QStringLiteral("SELECT COUNT(*) FROM CompanyInfo")); }

} // namespace

// Each test builds its own AdminDesk and starts with an empty CompanyInfo table. A test that needs
// a stored profile inserts it before opening the window, because the window settles on entry or
// display when it opens.
class TestCompanyInfo : public QObject {
    Q_OBJECT
private slots:
    // An empty message stands for a save that must succeed. In the first row both boxes are wrong
    // and only the name's message is expected, which fixes the order of the checks.
    void checks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("footer");
        QTest::addColumn<QString>("message");
        QTest::newRow("name of blanks; footer missing too") << "   "
                                                            << ""
                                                            << "Company Name is missing...";
        // Blanks and a line break together still count as an empty footer.
        QTest::newRow("footer of blanks") << "Tavo Traders"
                                          << "  \n "
                                          << "Company address or Report Footer is missing...";
        QTest::newRow("saved") << "Tavo Traders"
                               << "Main Road"
                               << "";
    }
    void checks()
    {
        QFETCH(QString, name);
        QFETCH(QString, footer);
        QFETCH(QString, message);
        AdminDesk d;
        ScriptedAnswerer answers;
        auto *w = openProfile(d);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral(" Company Profiles / Company Information "));
        // An empty table opens for entry.
        QVERIFY(w->inEntryState());
        // In the entry state cmd_New is the save button, which is why the tests click it to save,
        // after Edit as well.
        QCOMPARE(w->cmd_New->text(), QStringLiteral("&Save"));
        QVERIFY(w->cmd_New->isEnabled() && !w->cmd_Edit->isEnabled());
        w->txt_CompanyName->setText(name);
        w->txt_ReportFooter->setText(footer);
        // The expected message is registered before the click, since the box is raised and
        // answered while click() runs.
        if (!message.isEmpty())
            answers.expect(widgets::applicationTitle(), message);
        w->cmd_New->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        if (message.isEmpty()) {
            QCOMPARE(profiles(), qint64(1));
            QVERIFY(!w->inEntryState());
            QVERIFY(!w->txt_CompanyName->isEnabled() && w->cmd_Edit->isEnabled() && !w->cmd_New->isEnabled());
        } else {
            // A refused save writes no row and leaves the typed text alone: the name of three
            // blanks is still three blanks, not trimmed.
            QCOMPARE(profiles(), qint64(0));
            QVERIFY(w->inEntryState());
            QCOMPARE(w->txt_CompanyName->text(), name);
            QCOMPARE(answers.shown().first().icon, widgets::Icon::Information);
        }
    }

    void textsAndPictures()
    {
        AdminDesk d;
        QTemporaryDir dir;
        // Two colours give two different byte arrays, so a logo stored in the header's column
        // would be noticed.
        const QByteArray logo = jpegBytes(Qt::red);
        const QByteArray header = jpegBytes(Qt::blue);
        const QString logoFile = writeFile(dir, QStringLiteral("logo.jpg"), logo);
        const QString headerFile = writeFile(dir, QStringLiteral("header.jpg"), header);
        // The name ends in .jpg but the content is plain text, so the refusal has to come from
        // reading the file and not from its extension.
        const QString textFile = writeFile(dir, QStringLiteral("notes.jpg"), "just some words\n");
        ScriptedAnswerer answers;
        auto *w = openProfile(d);
        QVERIFY(w);
        // Only the outer blanks may go: the two blanks between the words stay, giving "Ali's
        // Traders". The apostrophe would break a statement that pasted the text between quotes.
        w->txt_CompanyName->setText(QStringLiteral("  Ali's  Traders  "));
        w->txt_ReportFooter->setText(QStringLiteral(" Shop 5, Saddar\nKarachi "));
        w->txt_ContactPerson->setText(QStringLiteral(" علی "));
        w->txt_STNNo->setText(QStringLiteral(" 12-34 "));
        choose(w->cmd_BrowseLogo, logoFile);
        QVERIFY(!w->Pic_Logo->pixmap().isNull());
        // A file that is no picture is refused and not taken.
        answers.expect(widgets::applicationTitle(), QStringLiteral("It's Not a picture..."));
        choose(w->cmd_BrowseHeader, textFile);
        QCOMPARE(answers.shown().last().icon, widgets::Icon::Warning);
        QVERIFY(w->Pic_Header->pixmap().isNull());
        // The bytes were read when chosen: the file gone is no matter.
        QFile::remove(logoFile);
        w->cmd_New->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(profiles(), qint64(1));
        db::Recordset r = gConnection.query(QStringLiteral("SELECT * FROM CompanyInfo"));
        QCOMPARE(r.text(QStringLiteral("CompanyName")), QStringLiteral("Ali's  Traders"));
        QCOMPARE(r.text(QStringLiteral("LetterHeadFooter")), QStringLiteral("Shop 5, Saddar\nKarachi"));
        QCOMPARE(r.text(QStringLiteral("ContactName")), QStringLiteral("علی"));
        QCOMPARE(r.text(QStringLiteral("STNNo")), QStringLiteral("12-34"));
        QCOMPARE(r.text(QStringLiteral("NTNNo")), QString());
        QCOMPARE(r.bytes(QStringLiteral("CompanyLogo")), logo);
        // The refused text file left nothing behind, so the header is stored as NULL and not as
        // empty or partial bytes.
        QVERIFY(r.isNull(QStringLiteral("HeaderImage")));
        // The program's company from now on, without another log-in.
        QCOMPARE(core::gCompanyName, QStringLiteral("Ali's  Traders"));
        QCOMPARE(core::gLetterHeadFooter, QStringLiteral("Shop 5, Saddar\nKarachi"));
        QCOMPARE(core::gSTNNo, QStringLiteral("12-34"));

        // Edit: a new header; the logo, not chosen again, stays.
        w->cmd_Edit->click();
        QVERIFY(w->inEntryState());
        choose(w->cmd_BrowseHeader, headerFile);
        w->txt_NTNNo->setText(QStringLiteral("N-1"));
        w->cmd_New->click();
        // Still one row: saving after Edit updates the profile instead of adding another.
        QCOMPARE(profiles(), qint64(1));
        QCOMPARE(storedBytes(QStringLiteral("CompanyLogo")), logo);
        QCOMPARE(storedBytes(QStringLiteral("HeaderImage")), header);
        QCOMPARE(w->txt_CompanyName->text(), QStringLiteral("Ali's  Traders"));

        // Opened again, it shows what is stored.
        w->close();
        // Pending events run here, so that the closed window is dealt with before the menu opens
        // it again. The old pointer is not used after this; w is set anew.
        QTest::qWait(0);
        w = openProfile(d);
        QVERIFY(!w->inEntryState());
        QCOMPARE(w->txt_NTNNo->text(), QStringLiteral("N-1"));
        QVERIFY(!w->Pic_Logo->pixmap().isNull() && !w->Pic_Header->pixmap().isNull());
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
    }

    // Opened on an empty table while another workstation saves its profile
    // first: the save updates that row, there is still one.
    void oneRowWhoeverSavesFirst()
    {
        AdminDesk d;
        auto *w = openProfile(d);
        QVERIFY(w && w->inEntryState());
        // The row arrives after the window has found the table empty. The test's own connection
        // plays the other workstation.
        gConnection.execute(
            QStringLiteral("INSERT INTO CompanyInfo (CompanyName, LetterHeadFooter) VALUES ('Other', 'There')"));
        w->txt_CompanyName->setText(QStringLiteral("Ours"));
        w->txt_ReportFooter->setText(QStringLiteral("Here"));
        ScriptedAnswerer answers;
        // The save cannot rely on what the window saw when it opened; an insert decided on then
        // would collide with the row now present.
        w->cmd_New->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(profiles(), qint64(1));
        QCOMPARE(gConnection.scalar(QStringLiteral("SELECT CompanyName FROM CompanyInfo")).toString(),
                 QStringLiteral("Ours"));
    }

    // A company name as long as the box takes, wrapped over its lines, is
    // shown whole: its last line within the box, nothing scrolled away.
    void longNameShownWhole_data()
    {
        QTest::addColumn<QString>("name");
        const QString name = QStringLiteral("Muhammad Saleem Traders, Wholesale and Retail Dealers of Fresh Vegetables "
                                            "and Fruit, Gujranwala City");
        QTest::newRow("words") << name;
        // Capitals are wider in most fonts, so the same 100 characters wrap sooner and need more
        // room.
        QTest::newRow("capitals") << name.toUpper();
    }
    void longNameShownWhole()
    {
        QFETCH(QString, name);
        // Guards the test text itself: if it were shortened, the test would pass without filling
        // the box.
        QCOMPARE(name.size(), 100);
        AdminDesk d;
        gConnection.execute(
            QStringLiteral("INSERT INTO CompanyInfo (CompanyName, LetterHeadFooter) VALUES (:n, 'Road')"),
            {{"n", name}});
        auto *w = openProfile(d);
        QVERIFY(w && !w->inEntryState());
        // The wrapping and the size of the viewport are settled only once the window is on screen;
        // measured earlier, the positions below would mean little.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        widgets::MultiLineBox *box = w->txt_CompanyName;
        QCOMPARE(box->text(), name);
        QTextCursor end(box->document());
        end.movePosition(QTextCursor::End);
        // cursorRect() counts from the visible top, so a scrolled box could show the last line
        // while hiding the first. Position 0 rules that out.
        QCOMPARE(box->verticalScrollBar()->value(), 0);
        // QRect::bottom() is the last pixel row inside the rectangle, and the viewport's rows run
        // from 0 to height - 1. With a height of 40, a bottom of 39 fits and 40 is cut off, hence
        // "less than".
        QVERIFY2(box->cursorRect(end).bottom() < box->viewport()->height(),
                 qPrintable(QStringLiteral("the last line ends at %1, the box shows %2")
                                .arg(box->cursorRect(end).bottom())
                                .arg(box->viewport()->height())));
    }

    void failedSaveKeepsEntries()
    {
        AdminDesk d;
        gConnection.execute(
            QStringLiteral("INSERT INTO CompanyInfo (CompanyName, LetterHeadFooter) VALUES ('Old', 'Road')"));
        auto *w = openProfile(d);
        QVERIFY(w && !w->inEntryState());
        // Only updates are made to fail. The row already exists, so the save below is an update
        // and runs into it.
        failWritesTo(QStringLiteral("CompanyInfo"), QStringLiteral("UPDATE"));
        w->cmd_Edit->click();
        w->txt_CompanyName->setText(QStringLiteral("New"));
        ScriptedAnswerer answers;
        // The text of the message is left open; the test checks its title further down.
        answers.expectAny();
        w->cmd_New->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.shown().first().title, QStringLiteral("Error occured"));
        QVERIFY(w->inEntryState());
        QCOMPARE(w->txt_CompanyName->text(), QStringLiteral("New"));
        QCOMPARE(gConnection.scalar(QStringLiteral("SELECT CompanyName FROM CompanyInfo")).toString(),
                 QStringLiteral("Old"));
    }

    void escClosesUnasked()
    {
        AdminDesk d;
        gConnection.execute(
            QStringLiteral("INSERT INTO CompanyInfo (CompanyName, LetterHeadFooter) VALUES ('Old', 'Road')"));
        auto *w = openProfile(d);
        QVERIFY(w);
        w->cmd_Edit->click();
        w->txt_CompanyName->setText(QStringLiteral("Unsaved"));
        ScriptedAnswerer answers;
        // The key goes to a box other than the edited one, so Esc has to work for the window as a
        // whole.
        QTest::keyClick(w->txt_ContactPerson, Qt::Key_Escape);
        // The window may need the event loop to finish closing, so the test waits up to five
        // seconds for it to leave the list of open windows.
        QVERIFY(QTest::qWaitFor([] { return !shell::openedWindow(QStringLiteral("frmCompanyInfo")); }, 5000));
        QVERIFY(answers.shown().isEmpty());
        QCOMPARE(gConnection.scalar(QStringLiteral("SELECT CompanyName FROM CompanyInfo")).toString(),
                 QStringLiteral("Old"));
    }
};

// The class with Q_OBJECT is declared in this .cpp, so its moc file is included at the end;
// without it the meta-object would be undefined at link time.
TAVO_TEST_MAIN(TestCompanyInfo)
#include "tst_companyinfo.moc"
