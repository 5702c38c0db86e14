// The SMS windows' rules without windows: the counter, what may go to the
// modem and in how many parts, the numbers of a series, the reminder and
// the cleaning of a received text.
#include "seriescases.h"
#include "sms/smsrules.h"
#include "testmain.h"

using namespace sms;
using money::Money;

// Qt Test runs each test slot once per row of the table built by the slot of the same name ending
// in _data, and prints the row's name when it fails. Texts are compared exactly, so the blanks in
// the expected strings count.
class TestSmsRules : public QObject {
    Q_OBJECT
private slots:
    void counter_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("characters");
        QTest::addColumn<QString>("messages");
        QTest::addColumn<QString>("left");
        // Empty text still counts as one message, and its first and last texts end in a blank that
        // the rows with text lack.
        QTest::newRow("empty") << 0 << " Character: 0 "
                               << " SMS: 1 "
                               << " Characters Left: 160 ";
        QTest::newRow("1") << 1 << " Character: 1"
                           << " SMS: 1 "
                           << " Characters Left: 159";
        QTest::newRow("160") << 160 << " Character: 160"
                             << " SMS: 1 "
                             << " Characters Left: 0";
        // The 161st character opens a second message: 2 * 160 - 161 leaves 159.
        QTest::newRow("161") << 161 << " Character: 161"
                             << " SMS: 2"
                             << " Characters Left: 159";
        // A message that is exactly full opens no further one, so 320 gives two messages with 0
        // left rather than three with 160.
        QTest::newRow("320") << 320 << " Character: 320"
                             << " SMS: 2"
                             << " Characters Left: 0";
        QTest::newRow("321") << 321 << " Character: 321"
                             << " SMS: 3"
                             << " Characters Left: 159";
    }
    void counter()
    {
        QFETCH(int, length);
        const CounterTexts t = counterTexts(QString(length, u'x'));
        // QTEST compares with the current row's column directly, so these three columns need no
        // QFETCH.
        QTEST(t.characters, "characters");
        QTEST(t.messages, "messages");
        QTEST(t.left, "left");
    }
    void counterOfBlanksAndLineBreaks()
    {
        // Text of nothing but blanks counts as empty, and gives the same wording as the first row
        // of the table.
        QCOMPARE(counterTexts(QStringLiteral("    ")).characters, QStringLiteral(" Character: 0 "));
        // Blanks and both characters of a line break count once there is text.
        QCOMPARE(counterTexts(QStringLiteral(" a\r\nb ")).characters, QStringLiteral(" Character: 6"));
    }

    void numericValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::newRow("whole") << "4500"
                               << "4500";
        // Leading blanks are skipped and reading stops at the first character that fits no number,
        // here the x.
        QTest::newRow("blanks first") << "  12.5x"
                                      << "12.5";
        QTest::newRow("second point stops") << "1.2.3"
                                            << "1.2";
        QTest::newRow("letters") << "abc"
                                 << "0";
        QTest::newRow("point alone") << "."
                                     << "0";
        QTest::newRow("empty") << ""
                               << "0";
        // The minus is not skipped, so reading stops before the first digit and the value is 0,
        // not 5 or -5.
        QTest::newRow("sign is no number") << "-5"
                                           << "0";
        QTest::newRow("trailing point") << "0.0"
                                        << "0";
    }
    void numericValues()
    {
        QFETCH(QString, text);
        QFETCH(QString, value);
        // Comparing the printed form also fixes how decimals appear: "0.0" must come back as "0".
        QCOMPARE(numericValue(text).toPlainString(), value);
    }

    void numbersForTheModem_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("cleaned");
        QTest::addColumn<bool>("sendable");
        // The blank, the hyphen and the CR LF pair are dropped by the cleaning; the digits keep
        // their order and their leading zero.
        QTest::newRow("hyphen and line break") << " 0300-1234567\r\n"
                                               << "03001234567" << true;
        QTest::newRow("international") << "+923001234567"
                                       << "+923001234567" << true;
        QTest::newRow("letters") << "0300ABC4567"
                                 << "0300ABC4567" << false;
        // Cleaning leaves the quote in place and the check refuses it, because the number stands
        // between quotes in AT+CMGS="..." and a further quote would end it early.
        QTest::newRow("quote") << "0300\"1234"
                               << "0300\"1234" << false;
        // Only the CR LF pair is cleaned away. A CR by itself stays and must be refused, since it
        // ends a command line at the modem.
        QTest::newRow("lone CR") << "0300\r1234"
                                 << "0300\r1234" << false;
        QTest::newRow("semicolon") << "0300;ATD"
                                   << "0300;ATD" << false;
        // Nothing is left after cleaning, and an empty number is refused too.
        QTest::newRow("empty") << " - "
                               << "" << false;
    }
    void numbersForTheModem()
    {
        QFETCH(QString, typed);
        QFETCH(QString, cleaned);
        QFETCH(bool, sendable);
        QCOMPARE(cleanNumber(typed), cleaned);
        // Only whether there is a complaint is tested, so the wording of numberProblem may change
        // without breaking these rows.
        QCOMPARE(numberProblem(cleaned).isEmpty(), sendable);
    }

    void bodiesForTheModem_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("problem");
        // CR and LF are control characters as well, but a body may hold them as line breaks.
        QTest::newRow("plain with lines") << "Dear Sir\r\nBill: 4500"
                                          << "";
        // Ctrl-Z ends the text entry at the modem, so inside a body it would send the message cut
        // off after "pay".
        QTest::newRow("ctrl-z") << QString::fromLatin1("pay\x1a"
                                                       "now")
                                << "The message holds a control character (code 26).";
        QTest::newRow("tab") << "a\tb"
                             << "The message holds a control character (code 9).";
        // The complaint names each letter once, in order of first appearance, without the blanks:
        // the alef occurs twice in the body and once in the list.
        QTest::newRow("urdu") << QString::fromUtf8("بل ادا کریں")
                              << QString::fromUtf8("The message holds letters that a text SMS cannot carry: بلادکریں");
    }
    void bodiesForTheModem()
    {
        QFETCH(QString, body);
        QFETCH(QString, problem);
        QCOMPARE(bodyProblem(body), problem);
    }

    void parts()
    {
        QCOMPARE(messageParts(QString(160, u'a')).size(), 1);
        // 321 characters are cut at 160 and 320, which leaves a last part of a single character.
        const QStringList p = messageParts(QString(160, u'a') + QString(160, u'b') + QStringLiteral("c"));
        QCOMPARE(p.size(), 3);
        QCOMPARE(p[1], QString(160, u'b'));
        QCOMPARE(p[2], QStringLiteral("c"));
    }

    // The shared table has to provide the columns to, range and numbers, which insertSeries
    // fetches by name.
    void insertSeries_data() { testsupport::seriesCases(true); }
    void insertSeries()
    {
        QFETCH(QString, to);
        QFETCH(QString, range);
        QFETCH(QStringList, numbers);
        QCOMPARE(seriesNumbers(to, numericValue(range)), numbers);
    }

    void mobileSeries()
    {
        // The series starts at the given number itself, and each entry gets a leading zero: 4500
        // becomes "04500".
        QCOMPARE(mobileSeriesNumbers(4500, Money(3)), (QStringList{"04500", "04501", "04502"}));
        // A fraction in the count adds no number, so 2.5 gives two.
        QCOMPARE(mobileSeriesNumbers(3001234567, numericValue(QStringLiteral("2.5"))),
                 (QStringList{"03001234567", "03001234568"}));
        QVERIFY(mobileSeriesNumbers(4500, Money()).isEmpty());
    }

    void reminder()
    {
        // Name and item are trimmed, the amount goes in as the text it was given, the date is
        // written day first with a two-digit year, and no line break follows the closing words.
        QCOMPARE(
            reminderText(QStringLiteral("Saleem Traders"), QStringLiteral(" Ahmad Ali "), QStringLiteral("Rice "),
                         QStringLiteral("4500.5"), QDate(2024, 3, 9), QStringLiteral("Thank you")),
            QStringLiteral("Saleem Traders\r\nMr. Ahmad Ali\r\nBill: Rice\r\nAmount: 4500.5\r\nDue DT: 09-03-24\r\n"
                           "Thank you"));
    }

    void receivedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain") << "Hello"
                               << "Hello";
        // OK is removed only as a line of its own; at the end of a sentence it belongs to the
        // text.
        QTest::newRow("ok inside") << "BOOK OK"
                                   << "BOOK OK";
        // The line break goes without a blank in its place, so the words on both sides run
        // together.
        QTest::newRow("two lines") << "first\r\nsecond"
                                   << "firstsecond";
        QTest::newRow("result line") << "done\r\nOK\r\n"
                                     << "done";
        QTest::newRow("apostrophe") << "it's paid"
                                    << "it's paid";
        // Longer texts are cut after 500 characters.
        QTest::newRow("600 characters") << QString(600, u'x') << QString(500, u'x');
        QTest::newRow("blanks") << "   "
                                << "";
    }
    void receivedText()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QCOMPARE(cleanReceivedText(text), stored);
    }
};

TAVO_TEST_MAIN(TestSmsRules)
#include "tst_smsrules.moc"
