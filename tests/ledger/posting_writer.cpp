// A workstation that posts documents as fast as it can, through the save
// path: tst_posting starts several at once, each on its own connection, to
// show that numbers hold under load.
//
//   posting_writer <seconds> <least saves> <writer> sqlite <file>
//   posting_writer <seconds> <least saves> <writer> postgres <host> <port> <database> <user>
//
// The PostgreSQL password comes from TAVO_TEST_PGPASSWORD. Prints
// "saves <n> documents <d> failed <f>"; each failure's message goes to stderr.
#include "core/appconfig.h"
#include "ledger/posting.h"
#include "platform/db/savepath.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <cstdio>

using db::gConnection;
using money::Money;

namespace {

std::vector<ledger::PostingLine> lines(Money amount, const QString &remarks)
{
    ledger::PostingLine dr, cr1, cr2;
    dr.account = 110002;
    dr.side = ledger::Side::Dr;
    dr.amount = amount + Money::fromRaw(25);
    dr.remarks = remarks;
    cr1.account = 110001;
    cr1.side = ledger::Side::Cr;
    cr1.amount = amount;
    cr1.remarks = remarks;
    cr2 = cr1;
    cr2.amount = Money::fromRaw(25);
    return {dr, cr1, cr2};
}

// A sale: its narrations carry its number.
void postSale(int n)
{
    ledger::DocumentHeader h;
    h.prefix = QStringLiteral("SI");
    h.columns = {{"VoucherDate", core::gSessionStartDate}};
    ledger::postDocument(h, [n](const QString &no) {
        const QString narration = QStringLiteral("SI.No. ") + no.mid(3);
        return ledger::DocumentBody{{{"Remarks", narration}}, lines(Money::fromUnits(1 + n % 97), narration)};
    });
}

void postJournal(int n)
{
    ledger::DocumentHeader h;
    h.prefix = QStringLiteral("JV");
    h.columns = {{"VoucherDate", core::gSessionStartDate}, {"Remarks", QStringLiteral("journal")}};
    ledger::postDocument(h, lines(Money::fromUnits(1 + n % 89), QStringLiteral("journal")));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    db::ConnectionProfile profile;
    if (a.size() == 6 && a[4] == QLatin1String("sqlite"))
        profile = db::ConnectionProfile::sqlite(a[5]);
    else if (a.size() == 9 && a[4] == QLatin1String("postgres"))
        profile = db::ConnectionProfile::postgres(a[5], a[6].toInt(), a[7], a[8],
                                                  qEnvironmentVariable("TAVO_TEST_PGPASSWORD"));
    else {
        std::fprintf(stderr, "usage: posting_writer <seconds> <least saves> <writer> sqlite <file> | "
                             "postgres <host> <port> <database> <user>\n");
        return 2;
    }
    const double seconds = a[1].toDouble();
    const int leastSaves = a[2].toInt();
    const int writer = a[3].toInt();
    int saves = 0, documents = 0, failed = 0;
    try {
        gConnection.open(profile);
        const db::Recordset s = gConnection.query(QStringLiteral(
            "SELECT SessionID, SessionFrom FROM SessionInfo WHERE CurrentSession = 1 ORDER BY SessionID"));
        core::gCurrentSessionID = qint32(s.integer(QStringLiteral("SessionID")));
        core::gSessionStartDate = s.date(QStringLiteral("SessionFrom"));
        QDeadlineTimer deadline(qint64(seconds * 1000));
        for (int k = writer; !deadline.hasExpired() || saves < leastSaves; k += 7) {
            int posted = 0;
            try {
                db::runInTransaction(gConnection, [&] {
                    posted = 0;
                    // Every third save writes two numbered documents in one
                    // transaction, in the same order everywhere.
                    if (k % 3 == 2) {
                        postSale(k);
                        postJournal(k);
                        posted = 2;
                    } else {
                        k % 2 ? postJournal(k) : postSale(k);
                        posted = 1;
                    }
                });
                ++saves;
                documents += posted;
            } catch (const db::Error &e) {
                ++failed;
                ++saves;
                std::fprintf(stderr, "[%s] %s\n", qPrintable(e.nativeCode()), qPrintable(e.message()));
            }
        }
        gConnection.close();
    } catch (const db::Error &e) {
        std::fprintf(stderr, "writer %d: %s\n", writer, qPrintable(e.message()));
        return 2;
    }
    std::printf("saves %d documents %d failed %d\n", saves, documents, failed);
    return 0;
}
