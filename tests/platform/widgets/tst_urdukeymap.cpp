// The phonetic key map of the Urdu boxes.
#include "platform/widgets/urdukeymap.h"
#include "testmain.h"

using widgets::UrduKeyMap;

// Checks the key map from its two sides: keys that are answered with a character code, and keys
// that change the text themselves. Each test slot runs once for every row of the _data slot of the
// same name. The map takes the text and the caret by reference, so both are compared after the
// call as well as the returned code.
class TestUrduKeyMap : public QObject {
    Q_OBJECT
private slots:
    void letters_data()
    {
        QTest::addColumn<QChar>("key");
        QTest::addColumn<int>("answer");
        QTest::newRow("b: beh") << QChar(u'b') << 0x0628;
        QTest::newRow("B: kasra") << QChar(u'B') << 0x0650;
        QTest::newRow("A: alef madda") << QChar(u'A') << 0x0622;
        QTest::newRow("+: alef madda") << QChar(u'+') << 0x0622;
        QTest::newRow("I: yeh hamza") << QChar(u'I') << 0x0626;
        QTest::newRow("$: yeh hamza") << QChar(u'$') << 0x0626;
        QTest::newRow("a: alef") << QChar(u'a') << 0x0627;
        QTest::newRow("M: alef") << QChar(u'M') << 0x0627;
        // Zero means there is no character to enter. The inserting keys also return 0, so only the
        // text tells the two cases apart.
        QTest::newRow("E: nothing") << QChar(u'E') << 0;
        QTest::newRow("F: nothing") << QChar(u'F') << 0;
        QTest::newRow("L: nothing") << QChar(u'L') << 0;
        QTest::newRow("Y: nothing") << QChar(u'Y') << 0;
        // The brackets are swapped, as the Urdu text runs from right to left.
        QTest::newRow("( closes") << QChar(u'(') << int(u')');
        QTest::newRow(") opens") << QChar(u')') << int(u'(');
        QTest::newRow("digit") << QChar(u'7') << int(u'7');
        QTest::newRow("blank") << QChar(u' ') << int(u' ');
        QTest::newRow("enter") << QChar(u'\r') << 13;
        QTest::newRow("y: yeh barree") << QChar(u'y') << 0x06D2;
        QTest::newRow("grave: fathatan") << QChar(u'`') << 0x064B;
    }
    void letters()
    {
        QFETCH(QChar, key);
        QFETCH(int, answer);
        QString text = QStringLiteral("ab");
        // The caret stands between the two letters, so a stray insertion or a moved caret would
        // show up in the comparisons below.
        int caret = 1;
        QCOMPARE(int(UrduKeyMap(key.unicode(), text, caret)), answer);
        QCOMPARE(text, QStringLiteral("ab")); // only R, T and X touch the text
        QCOMPARE(caret, 1);
    }

    void insertingKeys_data()
    {
        QTest::addColumn<QChar>("key");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caretAfter");
        const QChar tteh(0x0679);
        QTest::newRow("T at the start") << QChar(u'T') << 0 << (QString(tteh) + QStringLiteral("ab")) << 1;
        // With the caret at 1, "ab" becomes a, tteh, b and the caret moves to 2, just behind the
        // new letter.
        QTest::newRow("T in the middle") << QChar(u'T') << 1 << (QStringLiteral("a") + tteh + u'b') << 2;
        QTest::newRow("T at the end") << QChar(u'T') << 2 << (QStringLiteral("ab") + QString(tteh)) << 3;
        QTest::newRow("R") << QChar(u'R') << 2 << (QStringLiteral("ab") + QString(QChar(0x0691))) << 3;
        QTest::newRow("X") << QChar(u'X') << 0 << (QString(QChar(0x0698)) + QStringLiteral("ab")) << 1;
    }
    void insertingKeys()
    {
        QFETCH(QChar, key);
        QFETCH(int, caret);
        QFETCH(QString, text);
        QFETCH(int, caretAfter);
        QString box = QStringLiteral("ab");
        // The key has already put its letter into the box. A nonzero code here would let a caller
        // enter a second one.
        QCOMPARE(int(UrduKeyMap(key.unicode(), box, caret)), 0);
        QCOMPARE(box, text);
        QCOMPARE(caret, caretAfter);
    }
};

TAVO_TEST_MAIN(TestUrduKeyMap)
#include "tst_urdukeymap.moc"
