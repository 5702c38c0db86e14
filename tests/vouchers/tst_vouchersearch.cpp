// The voucher search window: what each kind lists and with which amount,
// the number, session and date filters, picking by click, Enter and
// Space, Clear, and the Show button's default.
#include "testmain.h"
#include "voucherfixture.h"

#include "shell/mdi.h"
#include "vouchers/vouchersearch.h"

using namespace vouchers;
using namespace vt;

namespace {

// Filled by makeBook: first is the session's first day, second the day after it. filters() adds
// its day offsets to first, so offset 1 is the day of JV-9 to JV-120.
struct Book {
    QDate first, second;
    qint32 oldSession = 0;
};

// Writes the header first, because the lines need its id, then sets the remark, then adds the
// lines in the order given. An empty list leaves a voucher without lines, as CP-3 needs.
qint64 voucher(const QString &no, const QDate &date, std::initializer_list<std::tuple<qint64, const char *, int>> lines,
               qint32 session = 0, const QString &remarks = QString())
{
    const qint64 id = testsupport::addVoucher(no, date, session);
    gConnection.execute(QStringLiteral("UPDATE Voucher SET Remarks = :r WHERE VoucherID = :v"),
                        {{"r", remarks}, {"v", id}});
    for (const auto &[account, side, amount] : lines)
        testsupport::addLine(id, account, QLatin1String(side), Money(amount));
    return id;
}

// Journal vouchers on two days, cash vouchers, one voucher only on cash and
// one without lines, and a journal voucher of an earlier session.
Book makeBook()
{
    Book b;
    b.first = core::gSessionStartDate;
    b.second = core::gSessionStartDate.addDays(1);
    voucher(QStringLiteral("JV-1"), b.first, {{kRent, "Dr", 500}, {kBank, "Cr", 500}}, 0, QStringLiteral("May's rent"));
    voucher(QStringLiteral("JV-2"), b.first, {{kCash, "Dr", 300}, {kSaleem, "Cr", 300}});
    // These numbers sort differently as text (10, 12, 120, 9), and 12 is also the start of 120, so
    // a search for 12 that compared just the beginning would find two. Two debit lines of n give a
    // total of 2n: JV-12 is listed with 24.
    for (int n : {9, 10, 12, 120})
        voucher(QStringLiteral("JV-%1").arg(n), b.second, {{kRent, "Dr", n}, {kPower, "Dr", n}, {kBank, "Cr", 2 * n}});
    voucher(QStringLiteral("CP-1"), b.first, {{kRent, "Dr", 300}, {kPower, "Dr", 200}, {kCash, "Cr", 500}});
    voucher(QStringLiteral("CP-2"), b.first, {{kCash, "Dr", 5}, {kCash, "Cr", 5}});
    voucher(QStringLiteral("CP-3"), b.first, {});
    voucher(QStringLiteral("CR-1"), b.second, {{kSaleem, "Cr", 75}, {kCash, "Dr", 75}});
    b.oldSession = testsupport::addSession(QStringLiteral("2001 - 2002"), QDate(2001, 7, 1), QDate(2002, 6, 30));
    voucher(QStringLiteral("JV-3"), QDate(2002, 1, 1), {{kRent, "Dr", 7}, {kBank, "Cr", 7}}, b.oldSession);
    return b;
}

// The wait for activation ends after three seconds at the latest and its result is dropped, so a
// timeout shows up in the caller's checks, not here.
frm_SearchWindowAccounts *openSearch(qint32 kind)
{
    auto *w = new frm_SearchWindowAccounts(kind);
    shell::showChild(w);
    (void)QTest::qWaitFor([&] { return w->isActivatedOnce(); }, 3000);
    return w;
}

// Row 0 is the heading, so reading starts at 1. Column 2 holds the number and column 4 the amount;
// JV-1 over 500 becomes "JV-1:500".
QStringList listed(frm_SearchWindowAccounts *w)
{
    QStringList out;
    for (int r = 1; r < w->Grid->Rows(); ++r)
        out << w->Grid->TextMatrix(r, 2) + u':' + w->Grid->TextMatrix(r, 4);
    return out;
}

} // namespace

class TestVoucherSearch : public QObject {
    Q_OBJECT
private slots:
    void filters_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("anySession");
        QTest::addColumn<int>("from"); // days after the session's start; -1 empty
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("found");
        const QStringList journals{"JV-1:500", "JV-2:300", "JV-10:20", "JV-12:24", "JV-120:240", "JV-9:18"};
        QTest::newRow("journal: debit totals, by date then number as text") << 4 << "" << false << 0 << 5 << journals;
        QTest::newRow("journal: the number exactly") << 4 << "12" << false << 0 << 5 << QStringList{"JV-12:24"};
        QTest::newRow("journal: the prefix typed too finds nothing")
            << 4 << "JV-12" << false << 0 << 5 << QStringList{};
        // An empty To does not leave the range open: the vouchers of the second day stay out.
        QTest::newRow("journal: From alone is that day")
            << 4 << "" << false << 0 << -1 << QStringList{"JV-1:500", "JV-2:300"};
        // To is the first day here, yet the vouchers of the second day are still listed, because
        // To counts for nothing without a From.
        QTest::newRow("journal: no From, no date condition") << 4 << "" << false << -1 << 0 << journals;
        // The dates are emptied along with the session, since JV-3 is dated 2002 and a From at
        // this session's start would keep it out.
        QTest::newRow("journal: every session") << 4 << "" << true << -1 << -1 << (QStringList{"JV-3:7"} + journals);
        QTest::newRow("cash payments: party lines; only-cash and empty ones left out")
            << 0 << "" << false << 0 << 5 << QStringList{"CP-1:500"};
        QTest::newRow("cash receipts") << 1 << "" << false << 0 << 5 << QStringList{"CR-1:75"};
        QTest::newRow("a quote in the number") << 1 << "1'" << false << 0 << 5 << QStringList{};
    }
    void filters()
    {
        QFETCH(int, kind);
        QFETCH(QString, number);
        QFETCH(bool, anySession);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, found);
        VoucherProgram p;
        gConnection.execute(QStringLiteral("INSERT INTO CompanyInfo (CompanyName) VALUES ('Saleem''s Store')"));
        core::LoadAppConfig();
        const Book b = makeBook();
        auto *w = openSearch(kind);
        QCOMPARE(w->txt_VNo->text(), QLatin1String(searchKind(kind)->prefix));
        QCOMPARE(w->dtp_From->value(), core::gSessionStartDate);
        QCOMPARE(w->dtp_To->value(), core::gWorkDate);
        QCOMPARE(w->StatusBar1->panelText(1), QStringLiteral("Ready"));
        w->txt_refNo->setText(number);
        if (anySession)
            w->dbc_Session->clearChoice();
        // From has to be set before To: emptying From empties To as well, so in the row with from
        // -1 and to 0 the other order would lose the To date that the row is about.
        w->dtp_From->setValue(from < 0 ? QDate() : b.first.addDays(from));
        w->dtp_To->setValue(to < 0 ? QDate() : b.first.addDays(to));
        w->cmd_Show->click();
        QCOMPARE(listed(w), found);
        QCOMPARE(w->StatusBar1->panelText(1), QStringLiteral("%1 Items Found.").arg(found.size()));
        if (!found.isEmpty())
            QCOMPARE(w->Grid->TextMatrix(1, 5), QStringLiteral("Saleem's Store"));
        // value(0) gives an empty string for an empty list, so rows that find nothing pass by.
        // Where JV-1 comes first, its date is compared in the C locale, which keeps the month name
        // English on a machine set to another language.
        if (found.value(0) == QLatin1String("JV-1:500")) {
            QCOMPARE(w->Grid->TextMatrix(1, 3), QLocale::c().toString(b.first, QStringLiteral("dd-MMM-yyyy")));
            QCOMPARE(w->Grid->TextMatrix(1, 6), QStringLiteral("May's rent"));
        }
    }

    void pickAndKeys()
    {
        VoucherProgram p;
        makeBook();
        auto *w = openSearch(4);
        QVERIFY(w->defaultButton() == w->cmd_Show);
        w->dtp_To->setValue(core::gSessionStartDate.addDays(5));
        // Enter in a filter box runs the search.
        QTest::keyClick(w->txt_refNo, Qt::Key_Return);
        // The range from the session's start to five days later covers both days of makeBook: six
        // journal vouchers and the heading row make 7.
        QTRY_COMPARE(w->Grid->Rows(), 7);
        // Once the grid has had the focus, Show is no longer the default.
        w->Grid->setFocus();
        QTRY_VERIFY(w->defaultButton() == nullptr);
        w->txt_refNo->setFocus();
        QVERIFY(w->defaultButton() == nullptr);
        // A changed filter empties the grid; nothing can be picked.
        w->txt_refNo->setText(QStringLiteral("9"));
        QCOMPARE(w->Grid->Rows(), 1);
        w->PickResult();
        QVERIFY(!w->gSelectedId.isValid());
        // Clear: the dates and the number go, session and prefix stay.
        w->ClearFilters();
        QVERIFY(w->dtp_From->value().isNull() && w->dtp_To->value().isNull() && w->txt_refNo->text().isEmpty());
        QVERIFY(w->dbc_Session->hasChoice());
        QCOMPARE(w->txt_VNo->text(), QStringLiteral("JV-"));
        QCOMPARE(w->StatusBar1->panelText(1), QStringLiteral("Ready..."));
        // Emptying From empties To.
        w->dtp_From->setValue(core::gSessionStartDate);
        w->dtp_To->setValue(core::gWorkDate);
        w->dtp_From->clearValue();
        QVERIFY(w->dtp_To->value().isNull());

        // With the dates and the number empty, the session choice alone limits the search; JV-3
        // belongs to the earlier session and stays out, so the count is 7 again.
        w->cmd_Show->click();
        QCOMPARE(w->Grid->Rows(), 7);
        // Picking closes and deletes the window, so the pointer w must not be used afterwards. The
        // QPointer tells when it is gone, and the id is caught from the signal, connected before
        // the key is pressed.
        QPointer<frm_SearchWindowAccounts> guard(w);
        QVariant picked;
        connect(w, &shell::DocumentSearchWindow::searchClosed, this, [&](const QVariant &id) { picked = id; });
        // setCurrentCell counts the found vouchers from 0, while TextMatrix counts the heading as
        // row 0. Row 2 is therefore the third voucher, after JV-1 and JV-2.
        w->Grid->setCurrentCell(2, 1); // JV-10
        QTest::keyClick(w->Grid, Qt::Key_Return);
        QTRY_VERIFY(guard.isNull());
        QCOMPARE(picked.toLongLong(), count(QStringLiteral("SELECT VoucherID FROM Voucher WHERE VoucherNo = 'JV-10'")));
    }

    // The statement takes every value bound: a quote in the company name or
    // the number is only text.
    void quotesAreText()
    {
        testsupport::FreshDatabase fresh;
        core::resetAppConfig();
        core::LoadAppConfig();
        SearchFilters f;
        f.prefix = QStringLiteral("JV-");
        // Pasted between quotes, this text would close the number early and add a condition that
        // is true for every row.
        f.number = QStringLiteral("1' OR '1'='1");
        db::Params params;
        const QString sql = voucherSearchSql(f, &params);
        // The first check looks at the statement's text, from which the number must be absent
        // because it travels in params; the second runs the same filters against the database.
        QVERIFY(!sql.contains(f.number));
        QCOMPARE(searchVouchers(f).recordCount(), 0);
    }
};

TAVO_TEST_MAIN(TestVoucherSearch)
#include "tst_vouchersearch.moc"
