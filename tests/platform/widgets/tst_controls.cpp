// The controls every window is built from: text grid, data combo, the date
// box that can be empty, status panels, the number key filters, the Urdu
// box, and the builders of headings, labelled boxes and buttons.
#include "platform/nastaliq/nastaliq.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/datebox.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/textgrid.h"
#include "platform/widgets/urdubox.h"
#include "programclock.h"
#include "testmain.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace widgets;

namespace {

// The black strokes of a picture (the text, without frames, the focus
// frame's blue or the grid's lines), cut to their bounding box.
bool isBlack(QRgb c) { return qMax(qRed(c), qMax(qGreen(c), qBlue(c))) < 110; }

// Cutting to the bounding box takes the position out of the picture, so two drawings of a word can
// be compared wherever each one stood. A picture without black gives a single blank pixel.
QImage ink(const QImage &picture)
{
    // The bounds start inside out, so the first dark pixel sets all four. If there is none, right
    // - left + 1 is zero or less and the qMax below raises it to 1.
    int left = picture.width(), top = picture.height(), right = -1, bottom = -1;
    const auto dark = [&](int x, int y) { return isBlack(picture.pixel(x, y)); };
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (dark(x, y)) {
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
    QImage out(qMax(right - left + 1, 1), qMax(bottom - top + 1, 1), QImage::Format_Mono);
    // Matters for the picture without black: the loops below then set nothing, and the pixels of a
    // new QImage are uninitialised.
    out.fill(0);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            out.setPixel(x - left, y - top, dark(x, y) ? 1 : 0);
    // In this one-bit format the pixel index is 1 for ink and 0 for paper, which is what
    // likeness() reads.
    return out;
}

// How far two ink pictures agree: the share of the ink of each that the
// other has within a pixel; 0 when their sizes differ by more than that.
double likeness(const QImage &a, const QImage &b)
{
    // A difference of 2 still passes, one pixel at each edge: widths 100 and 102 are compared, 100
    // and 103 give 0.
    if (qAbs(a.width() - b.width()) > 2 || qAbs(a.height() - b.height()) > 2)
        return 0;
    // Looks at the pixel and its eight neighbours, so smoothing or rounding that shifts a stroke
    // by one pixel does not count against it. The valid() test keeps the look-up inside the
    // picture at its edges.
    const auto near = [](const QImage &img, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (img.valid(x + dx, y + dy) && img.pixelIndex(x + dx, y + dy))
                    return true;
        return false;
    };
    // The share of the ink in one picture that has ink near it in the other: 90 of 100 pixels
    // found gives 0.9. A picture without ink gives 0 instead of dividing by zero.
    const auto share = [&](const QImage &from, const QImage &in) {
        int ink = 0, found = 0;
        for (int y = 0; y < from.height(); ++y)
            for (int x = 0; x < from.width(); ++x)
                if (from.pixelIndex(x, y)) {
                    ++ink;
                    found += near(in, x, y);
                }
        return ink ? double(found) / ink : 0.0;
    };
    // Both directions are needed. A thin word lying inside a solid block would be found there
    // completely, but much of the block's ink would not be found in the word; the smaller share
    // tells them apart.
    return qMin(share(a, b), share(b, a));
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the rows for the slot
// of the same name, which then runs once for each row. The controls live and die within their
// slot. What can outlast one is the clipboard and the state of the Insert key, so tests set or
// read these themselves before relying on them.
class TestControls : public QObject {
    Q_OBJECT
private slots:
    // ------------------------------------------------------------ text grid
    void gridRowsCountTheHeader()
    {
        TextGrid g;
        g.setCols(3);
        // An empty grid already counts 1, because the heading is row 0. The first data row is
        // therefore row 1 here, but row 0 in the calls inherited from the Qt table, such as
        // item().
        QCOMPARE(g.Rows(), 1);
        g.setTextMatrix(0, 1, QStringLiteral("Title"));
        g.AddItem(QStringLiteral("7\tCash\t1500"));
        // Tabs part the cells. This row has two fields for three columns, and the cell left over
        // reads as empty text below.
        g.AddItem(QStringLiteral("8\tBank"));
        QCOMPARE(g.Rows(), 3);
        QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("Title"));
        // Row 0 is not a table row: its text goes to the Qt header.
        QCOMPARE(g.horizontalHeaderItem(1)->text(), QStringLiteral("Title"));
        QCOMPARE(g.TextMatrix(1, 2), QStringLiteral("1500"));
        QCOMPARE(g.TextMatrix(2, 2), QString());
        QCOMPARE(g.TextMatrix(9, 0), QString()); // beyond the rows: nothing, no crash
        // Uses the same numbering, so 1 removes Cash, the first data row, and Bank moves up from
        // row 2 to row 1.
        g.RemoveItem(1);
        QCOMPARE(g.Rows(), 2);
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("Bank"));
        g.setRows(1);
        QCOMPARE(g.Rows(), 1);
        QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("Title")); // the header stays
        // A count below 1 is raised to 1, because the heading cannot be removed.
        g.setRows(0);
        QCOMPARE(g.Rows(), 1);
    }

    void gridWidthsInTwipsAndHiddenColumns()
    {
        TextGrid g;
        g.setCols(3);
        // Width 0 hides the column instead of leaving a sliver of it, and any later width above 0,
        // such as the 900 below, has to show it again.
        g.setColWidth(0, 0);
        g.setColWidth(1, 1500);
        g.setColWidth(2, 4100);
        QVERIFY(g.isColumnHidden(0));
        // 1500 twips / 15 = 100 pixels.
        QCOMPARE(g.columnWidth(1), 100);
        // The width set must come back exactly. Working it out from the pixels would lose the
        // fraction: 4100 / 15 is 273 whole pixels, and 273 * 15 is only 4095.
        QCOMPARE(g.ColWidth(2), 4100);
        // A hidden column still carries its key.
        g.AddItem(QStringLiteral("42\tx\ty"));
        QCOMPARE(g.TextMatrix(1, 0), QStringLiteral("42"));
        g.setColWidth(0, 900);
        QVERIFY(!g.isColumnHidden(0));
    }

    void gridAlignmentCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("1 left") << 1 << "abc" << int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("4 centre") << 4 << "abc" << int(Qt::AlignCenter);
        // AlignAbsolute keeps the text on the right-hand side in a right-to-left layout too, where
        // Qt would otherwise swap left and right.
        QTest::newRow("7 right") << 7 << "abc" << int(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        // Code 9 goes by what the cell holds: "abc" stands left like code 1, "12.5" stands right
        // like code 7.
        QTest::newRow("9 text") << 9 << "abc" << int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("9 number") << 9 << "12.5" << int(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    }
    void gridAlignmentCodes()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(int, expected);
        TextGrid g;
        g.setCols(1);
        g.AddItem(text);
        // Set after the row was added, so the alignment has to reach cells that already exist as
        // well as those added later.
        g.setColAlignment(0, code);
        QCOMPARE(g.ColAlignment(0), code);
        QCOMPARE(int(g.item(0, 0)->textAlignment()), expected);
        // Cells added later take the column's alignment too.
        g.AddItem(text);
        QCOMPARE(int(g.item(1, 0)->textAlignment()), expected);
    }

    void gridCurrentAndTopRow()
    {
        TextGrid g;
        g.setCols(2);
        g.setColWidth(0, 0);
        // Low enough that the thirty rows cannot all be seen. If they fitted, the grid could not
        // scroll and the check of the top row below would fail.
        g.resize(300, 120);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        for (int i = 1; i <= 30; ++i)
            g.AddItem(QStringLiteral("%1\trow %1").arg(i));
        // Adding rows makes none of them current: 0, the heading's number, stands for no current
        // row.
        QCOMPARE(g.Row(), 0);
        g.setRow(5);
        QCOMPARE(g.Row(), 5);
        QCOMPARE(g.currentColumn(), 1); // not the hidden key column
        // Ten rows remain below row 20, more than this height shows, so the grid can really scroll
        // it to the top.
        g.setTopRow(20);
        QCOMPARE(g.TopRow(), 20);
        // The heading's height is in twips as well: 600 / 15 = 40 pixels.
        g.setHeaderHeight(600);
        QCOMPARE(g.horizontalHeader()->height(), 40);
    }

    // ------------------------------------------------------------ data combo
    void comboChoosesByBoundValue()
    {
        DataCombo c;
        // Attached before the rows are set, so the count of 1 further down also shows that filling
        // the box announces no choice.
        QSignalSpy changed(&c, &DataCombo::choiceChanged);
        // Texts and values belong together by position. A plain QComboBox makes the first row
        // added to an empty box current; this one has to stay without a choice until one is made.
        c.setRows({QStringLiteral("Cash"), QStringLiteral("Bank"), QStringLiteral("Sales")}, {110001, 110002, 410001});
        QVERIFY(!c.hasChoice());
        QVERIFY(!c.boundValue().isValid());
        QVERIFY(c.setBoundValue(QStringLiteral("110002"))); // a number as text finds the number
        QCOMPARE(c.currentText(), QStringLiteral("Bank"));
        QCOMPARE(c.boundValue().toInt(), 110002);
        QCOMPARE(changed.count(), 1);
        // A value that no row has returns false and also drops the choice made before, so Bank
        // does not stay on show for a value that was not found.
        QVERIFY(!c.setBoundValue(999));
        QVERIFY(!c.hasChoice());
        QCOMPARE(c.currentText(), QString());
        c.setBoundValue(410001);
        c.clearChoice();
        QVERIFY(!c.hasChoice());
    }

    void comboTypedTextMustNameARow()
    {
        QWidget w;
        // The window owns the controls given it as parent and deletes them with itself.
        auto *c = new DataCombo(&w);
        auto *next = new QLineEdit(&w);
        auto *l = new QVBoxLayout(&w);
        l->addWidget(c);
        l->addWidget(next);
        c->setRows({QStringLiteral("Cash"), QStringLiteral("Bank")}, {1, 2});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        c->setFocus();
        // The typed text is matched against the rows as it changes, so completing "bank" chooses
        // Bank without Enter or a pick from the list.
        QTest::keyClicks(c, QStringLiteral("bank"));
        QVERIFY(c->hasChoice()); // without regard to case
        QCOMPARE(c->boundValue().toInt(), 2);
        // "bankx" names no row, so the choice goes with this very key and does not wait for the
        // focus to leave.
        QTest::keyClick(c, Qt::Key_X);
        QVERIFY(!c->hasChoice());
        // Leaving it without a choice empties its text.
        next->setFocus();
        // Waits for the focus to have moved, since the text is emptied by leaving the box.
        QTRY_VERIFY(next->hasFocus());
        QCOMPARE(c->currentText(), QString());
        QVERIFY(!c->boundValue().isValid());
    }

    void comboPickedFromItsList()
    {
        DataCombo c;
        c.setRows({QStringLiteral("Cash"), QStringLiteral("Bank")}, {1, 2});
        // The index alone is enough to make a choice: row 1 is Bank, whose value is 2.
        c.setCurrentIndex(1);
        QVERIFY(c.hasChoice());
        QCOMPARE(c.boundValue().toInt(), 2);
        // The choice has to go with the rows, or boundValue could still hand back the value of a
        // row that is gone.
        c.clearRows();
        QVERIFY(!c.hasChoice());
        QCOMPARE(c.count(), 0);
    }

    void comboAsksForItsLookUp()
    {
        DataCombo c;
        c.setRows({QStringLiteral("Cash")}, {110001});
        QVERIFY(!c.property("ownsEnter").toBool()); // nobody listens: Enter is the window's
        // Connecting the spy is itself the step under test: ownsEnter turns true as soon as the
        // signal has a listener and the box has no choice.
        QSignalSpy lookups(&c, &DataCombo::lookupRequested);
        QVERIFY(c.property("ownsEnter").toBool());
        QTest::keyClick(&c, Qt::Key_Return);
        // Without a choice both Enter and F1 ask for the look-up, hence two signals.
        QTest::keyClick(&c, Qt::Key_F1);
        QCOMPARE(lookups.count(), 2);
        c.setBoundValue(110001);
        QVERIFY(!c.property("ownsEnter").toBool()); // with a choice Enter walks on
        // A choice gives back Enter only; F1 still asks, which makes three.
        QTest::keyClick(&c, Qt::Key_F1);
        QCOMPARE(lookups.count(), 3);
    }

    // ------------------------------------------------------------ date box
    void dateBoxMayBeEmpty()
    {
        // Today is the program's today.
        const QDate today(2031, 1, 31);
        // Has to stand before the DateBox is built, because the box reads its first value from
        // this clock.
        testsupport::ProgramClock clock(QDateTime(today, QTime(12, 0)));
        DateBox d;
        QCOMPARE(d.value(), today);
        QSignalSpy changes(&d, &DateBox::valueChanged);
        d.setValue(QDate(2024, 3, 5));
        QCOMPARE(d.text(), QStringLiteral("05-Mar-2024")); // English months, whatever the locale
        d.clearValue();
        QVERIFY(d.isEmpty());
        QVERIFY(!d.value().isValid());
        QCOMPARE(d.text().trimmed(), QString());
        // One signal for setting the date and one for clearing it. The last one carries an invalid
        // date, which is how a listener learns that the box is empty.
        QCOMPARE(changes.count(), 2);
        QVERIFY(!changes.last().at(0).toDate().isValid());
        // Forbidding emptiness while the box is empty has to fill it at once. From then on an
        // invalid date means today, as the next call shows.
        d.setAllowEmpty(false);
        QVERIFY(!d.isEmpty());
        d.setValue(QDate());
        QCOMPARE(d.value(), today);
    }

    void dateBoxKeys()
    {
        const QDate today(2031, 1, 31);
        testsupport::ProgramClock clock(QDateTime(today, QTime(12, 0)));
        DateBox d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.setFocus();
        d.setValue(QDate(2024, 3, 5));
        // Delete over the whole text empties the box.
        d.selectAll();
        QTest::keyClick(&d, Qt::Key_Delete);
        QVERIFY(d.isEmpty());
        // A step on an empty box starts from today, not from the empty mark.
        QTest::keyClick(&d, Qt::Key_Up);
        // The first step lands on today itself, not on the day after it.
        QCOMPARE(d.value(), today);
        d.clearValue();
        // A digit typed into the empty box has to start a date, and the parts not typed come from
        // today: the year is 2031.
        QTest::keyClicks(&d, QStringLiteral("1"));
        QVERIFY(!d.isEmpty());
        QCOMPARE(d.value().year(), today.year());
    }

    // An empty box opens its calendar on today's page, read once: a clock
    // that turns the year between two readings must not show another page.
    void anEmptyBoxOpensItsCalendarOnToday()
    {
        QDateTime t(QDate(2030, 12, 31), QTime(23, 59, 59));
        bool ticking = false; // from the click on, each reading is a second later
        // Hands out the present time and only then moves on. The first reading after the click is
        // 31 December 2030, 23:59:59; a second one would already be 1 January 2031, and the
        // calendar would open on the wrong page.
        testsupport::ProgramClock clock([&] {
            const QDateTime now = t;
            if (ticking)
                t = t.addSecs(1);
            return now;
        });
        DateBox d;
        d.setAllowEmpty(true);
        d.clearValue();
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // Switched on only after the box is up, so that readings made while building and showing
        // it do not use up the last second of the year.
        ticking = true;
        // Five pixels from the right edge, at half the height, hits the arrow that opens the
        // calendar.
        QTest::mouseClick(&d, Qt::LeftButton, {}, QPoint(d.width() - 5, d.height() / 2));
        QCalendarWidget *c = d.calendarWidget();
        QTRY_VERIFY(c->isVisible());
        QCOMPARE(c->selectedDate(), QDate(2030, 12, 31));
        // The page is known only by year and month, so both sides are put on the first of the
        // month to compare them as dates.
        QCOMPARE(QDate(c->yearShown(), c->monthShown(), 1), QDate(2030, 12, 1));
        // The calendar lies in a popup window of its own, which is closed here so that it does not
        // stay open into the next test.
        c->window()->close();
    }

    // ------------------------------------------------------------ status bar
    void statusPanelsAreNumberedFromOne()
    {
        StatusBar s;
        // addPanel returns the number that the other calls take, and the width here is in pixels,
        // not twips: panel 1 measures 120 below.
        QCOMPARE(s.addPanel(StatusBar::Panel::Text, QStringLiteral("Kessan M"), 120), 1);
        QCOMPARE(s.addPanel(), 2);
        QCOMPARE(s.addPanel(StatusBar::Panel::Time), 3);
        QCOMPARE(s.addPanel(StatusBar::Panel::CapsLock), 4);
        QCOMPARE(s.addPanel(StatusBar::Panel::Insert), 5);
        s.setPanelText(2, QStringLiteral("Ready..."));
        QCOMPARE(s.panelText(1), QStringLiteral("Kessan M"));
        QCOMPARE(s.panelText(2), QStringLiteral("Ready..."));
        QVERIFY(!s.panelText(3).isEmpty()); // the clock
        QCOMPARE(s.panelText(4), QStringLiteral("CAPS"));
        // A key panel shows its state by being enabled or greyed. It is compared with the state
        // read now, because the Insert key may stand either way when the test starts.
        QCOMPARE(s.panelLabel(5)->isEnabled(), StatusBar::keyState(StatusBar::Panel::Insert));
        s.setPanelText(9, QStringLiteral("nowhere")); // no such panel: nothing happens
        QCOMPARE(s.panelText(9), QString());
        QCOMPARE(s.panelLabel(1)->width(), 120);
    }

    void statusLockPanelsFollowTheKeys()
    {
        // The status bar is not shown and has no part in the box's window, so the key press below
        // reaches it only if it watches keys sent elsewhere in the program.
        StatusBar s;
        s.addPanel(StatusBar::Panel::Insert);
        QLineEdit box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.setFocus();
        // Read first because the starting state is unknown; the test asks only that one press
        // turns it round.
        const bool before = StatusBar::keyState(StatusBar::Panel::Insert);
        QTest::keyClick(&box, Qt::Key_Insert);
        QCOMPARE(StatusBar::keyState(StatusBar::Panel::Insert), !before);
        QCOMPARE(s.panelLabel(1)->isEnabled(), !before);
    }

    // ------------------------------------------------------------ key filters
    void numberFilter_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        // The filter travels through the table as a plain int, and the test casts it back to
        // KeyFilter.
        const int number = int(KeyFilter::Number), quantity = int(KeyFilter::Quantity);
        QTest::newRow("digit") << number << "12"
                               << "3" << true;
        // The text with the key added at its end is what must read as a number: "12." passes,
        // while "12.5." has two points and "." alone has no digit. Signs, commas and blanks are
        // refused as well.
        QTest::newRow("point after a digit") << number << "12"
                                             << "." << true;
        QTest::newRow("second point") << number << "12.5"
                                      << "." << false;
        QTest::newRow("point first") << number << ""
                                     << "." << false;
        QTest::newRow("letter") << number << "12"
                                << "a" << false;
        QTest::newRow("exponent") << number << "1"
                                  << "e" << false;
        QTest::newRow("minus") << number << ""
                               << "-" << false;
        QTest::newRow("plus") << number << ""
                              << "+" << false;
        QTest::newRow("comma") << number << "1"
                               << "," << false;
        QTest::newRow("dollar") << number << ""
                                << "$" << false;
        QTest::newRow("blank") << number << "1"
                               << " " << false;
        QTest::newRow("backspace") << number << "12"
                                   << "\b" << true;
        QTest::newRow("enter") << number << "12"
                               << "\r" << true;
        // Ctrl+V arrives as the control character 0x16, which the test by character refuses,
        // though it lets backspace and Enter pass. In a filtered box a paste is therefore judged
        // separately, by its text.
        QTest::newRow("paste (Ctrl+V)") << number << "12" << QString(QChar(0x16)) << false;
        // The quantity box takes the point always, and nothing else more.
        QTest::newRow("quantity: point first") << quantity << ""
                                               << "." << true;
        QTest::newRow("quantity: second point") << quantity << "1.2"
                                                << "." << true;
        QTest::newRow("quantity: digit after two points") << quantity << "1.2."
                                                          << "3" << false;
        QTest::newRow("quantity: digit") << quantity << "1.2"
                                         << "5" << true;
        QTest::newRow("quantity: minus") << quantity << ""
                                         << "-" << false;
        QTest::newRow("quantity: blank") << quantity << "1"
                                         << " " << false;
        QTest::newRow("quantity: letter") << quantity << "1"
                                          << "x" << false;
    }
    void numberFilter()
    {
        QFETCH(int, filter);
        QFETCH(QString, text);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        // The function judges one character at a time, so the typed column must hold at least one.
        QCOMPARE(keyAccepted(KeyFilter(filter), text, typed.at(0)), accepted);
    }

    // The quantity box: the point always passes, so "1.." can be typed (it
    // reads 1), but nothing that would not read as a number after it.
    void quantityFilter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("digit") << "12"
                               << "3" << true;
        QTest::newRow("point first") << ""
                                     << "." << true;
        QTest::newRow("second point") << "12."
                                      << "." << true;
        // The digit would make "1..5", which is no number, so after a second point the user can
        // only delete.
        QTest::newRow("digit after two points") << "1.."
                                                << "5" << false;
        QTest::newRow("letter") << "1"
                                << "a" << false;
        QTest::newRow("minus") << ""
                               << "-" << false;
        QTest::newRow("blank") << "1"
                               << " " << false;
        // Backspace has to pass even though "1.." is already malformed, or the user could not get
        // back to a number.
        QTest::newRow("backspace") << "1.."
                                   << "\b" << true;
    }
    void quantityFilter()
    {
        QFETCH(QString, text);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QCOMPARE(keyAccepted(KeyFilter::Quantity, text, typed.at(0)), accepted);
    }

    void filtersOnABox()
    {
        QLineEdit amount, cell;
        installKeyFilter(&amount, KeyFilter::Number);
        installKeyFilter(&cell, KeyFilter::Digits);
        // Taken key by key: 1 stays, a is refused, 2 . 5 stay, the second point is refused, 0
        // stays, the dash is refused. That leaves "12.50".
        QTest::keyClicks(&amount, QStringLiteral("1a2.5.0-"));
        QCOMPARE(amount.text(), QStringLiteral("12.50"));
        // The test appends at the end, wherever the caret stands.
        amount.setCursorPosition(0);
        QTest::keyClicks(&amount, QStringLiteral("."));
        QCOMPARE(amount.text(), QStringLiteral("12.50"));
        QTest::keyClick(&amount, Qt::Key_Backspace); // keys that type nothing pass
        // The caret still stands at 0, where the Backspace before had nothing to delete. From the
        // end the next one removes the last 0.
        QTest::keyClick(&amount, Qt::Key_End);
        QTest::keyClick(&amount, Qt::Key_Backspace);
        QCOMPARE(amount.text(), QStringLiteral("12.5"));
        // The Digits filter refuses the dash and the point alike. The rest stays text, so the
        // leading 0 is kept.
        QTest::keyClicks(&cell, QStringLiteral("0300-1234.5"));
        QCOMPARE(cell.text(), QStringLiteral("030012345"));
    }

    // A paste that the keys could not have typed leaves the box as it was.
    void pastesAreFiltered_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after"); // the box held "12"
        QTest::newRow("digits: a number") << int(KeyFilter::Digits) << "345"
                                          << "12345";
        // A paste is taken whole or not at all: the 3 would be fine by itself, but the box keeps
        // "12" and does not become "123".
        QTest::newRow("digits: letters") << int(KeyFilter::Digits) << "3a"
                                         << "12";
        QTest::newRow("digits: a dash") << int(KeyFilter::Digits) << "-3"
                                        << "12";
        // Judged together with what the box holds: ".5" has no digit before its point, but after
        // "12" it gives "12.5".
        QTest::newRow("number: a fraction") << int(KeyFilter::Number) << ".5"
                                            << "12.5";
        QTest::newRow("number: a sign") << int(KeyFilter::Number) << "+5"
                                        << "12";
        // The first ".5" would fit and the second would not, so the whole paste is refused.
        QTest::newRow("number: a second point") << int(KeyFilter::Number) << ".5.5"
                                                << "12";
    }
    void pastesAreFiltered()
    {
        QFETCH(int, filter);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        QLineEdit box;
        installKeyFilter(&box, KeyFilter(filter));
        QTest::keyClicks(&box, QStringLiteral("12"));
        // The clipboard is shared by the whole program, so each row puts its own text there before
        // the paste.
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box.text(), after);
    }

    // The editing shortcuts work in filtered boxes as in any other.
    void filteredBoxesKeepTheirShortcuts_data()
    {
        QTest::addColumn<int>("filter");
        QTest::newRow("digits") << int(KeyFilter::Digits);
        QTest::newRow("number") << int(KeyFilter::Number);
    }
    void filteredBoxesKeepTheirShortcuts()
    {
        QFETCH(int, filter);
        QLineEdit box;
        installKeyFilter(&box, KeyFilter(filter));
        QTest::keyClicks(&box, QStringLiteral("5432"));
        // Ctrl with a letter arrives as a control character, which the test by character would
        // refuse as it does Ctrl+V. The filter on the box has to let the shortcuts through before
        // it judges characters.
        QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(box.selectedText(), QStringLiteral("5432"));
        QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("5432"));
        QTest::keyClick(&box, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(box.text(), QString());
        // Undo has to bring the cut text back, so the filter must leave the box's own editing
        // history intact.
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box.text(), QStringLiteral("5432"));
        // Drops any selection the undo may have left. Otherwise the paste would replace the text,
        // and the box would hold "5432" once instead of twice.
        QTest::keyClick(&box, Qt::Key_End);
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box.text(), QStringLiteral("54325432"));
        QTest::keyClicks(&box, QStringLiteral("a ")); // typed letters are still refused
        QCOMPARE(box.text(), QStringLiteral("54325432"));
    }

    // ------------------------------------------------------------ Urdu box
    void urduBoxTypesThroughTheKeyMap_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("selectionLength");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caretAfter");
        // Built from code points, so that look-alike letters cannot be mixed up and the combining
        // kasra stays visible in the source.
        const QString beh(QChar(0x0628)), kasra(QChar(0x0650)), tteh(QChar(0x0679)), alef(QChar(0x0627));
        // The map goes by the character and not by the key: b gives beh, while B gives the vowel
        // mark kasra, which counts as a character of its own for the caret.
        QTest::newRow("b and B differ") << "" << 0 << 0 << "bB" << beh + kasra << 2;
        QTest::newRow("E types nothing") << "" << 0 << 0 << "E"
                                         << "" << 0;
        QTest::newRow("digits and blank pass") << "" << 0 << 0 << "1 2"
                                               << "1 2" << 3;
        QTest::newRow("parentheses swap") << "" << 0 << 0 << "("
                                          << ")" << 1;
        QTest::newRow("T at the start") << "ab" << 0 << 0 << "T" << tteh + "ab" << 1;
        QTest::newRow("T in the middle") << "ab" << 1 << 0 << "T"
                                         << "a" + tteh + "b" << 2;
        // T is put in at the start of the selection and removes nothing: "abc" with b selected
        // keeps its b. An ordinary letter, in the next row, replaces the b.
        QTest::newRow("T over a selection keeps it") << "abc" << 1 << 1 << "T"
                                                     << "a" + tteh + "bc" << 2;
        QTest::newRow("a typed over a selection") << "abc" << 1 << 1 << "a"
                                                  << "a" + alef + "c" << 2;
    }
    void urduBoxTypesThroughTheKeyMap()
    {
        QFETCH(QString, start);
        QFETCH(int, caret);
        QFETCH(int, selectionLength);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        QFETCH(int, caretAfter);
        UrduBox box;
        box.setText(start);
        // With a selection, caret means its start. setSelection leaves the caret at the far end (1
        // + 1 = 2), so calling setCursorPosition as well would drop the selection.
        if (selectionLength > 0)
            box.setSelection(caret, selectionLength);
        else
            box.setCursorPosition(caret);
        QTest::keyClicks(&box, keys);
        QCOMPARE(box.text(), expected);
        // For T over the selection the caret starts at 2 and also ends at 2, although the letter
        // went in at 1: it has to stand right behind the new letter.
        QCOMPARE(box.cursorPosition(), caretAfter);
    }

    void urduBoxLooksRight()
    {
        UrduBox box;
        // The box is not shown here and so cannot have the focus, which is why it has its display
        // face and not the one for typing.
        QCOMPARE(box.font().family(), QStringLiteral("Noto Nastaliq Urdu"));
        QVERIFY(box.alignment() & Qt::AlignRight);
        // Without AlignAbsolute, Qt would turn AlignRight into left in a right-to-left layout.
        QVERIFY(box.alignment() & Qt::AlignAbsolute);
        // Backspace and the arrows are the box's own.
        box.setText(QStringLiteral("abc"));
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.text(), QStringLiteral("ab"));
    }

    void urduBoxDrawnOnTheRight()
    {
        QWidget w;
        auto *box = new UrduBox(&w);
        auto *l = new QVBoxLayout(&w);
        l->addWidget(box);
        w.resize(360, 60);
        box->setText(QStringLiteral("پاکستان"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QImage shot = box->grab().toImage();
        // Kept beside the test program to look at when the check fails; whether the saving
        // succeeds is not tested.
        shot.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("urdubox.png")));
        // The ink lies in the right half of the box.
        int left = 0, right = 0;
        // A point near the top at mid-width gives the background colour. Ink is whatever is more
        // than 80 grey levels darker, so the test does not depend on an exact colour. The loops
        // leave out four pixels on each side, where the frame is.
        const QRgb base = shot.pixel(shot.width() / 2, 3);
        for (int y = 4; y < shot.height() - 4; ++y)
            for (int x = 4; x < shot.width() - 4; ++x)
                if (qGray(shot.pixel(x, y)) < qGray(base) - 80)
                    (x < shot.width() / 2 ? left : right)++;
        // The count on the right is needed too: an empty box also has no ink on the left.
        QVERIFY2(right > 50 && left == 0, qPrintable(QStringLiteral("left %1 right %2").arg(left).arg(right)));
    }

    // Qt lays Nastaliq out wrongly while it draws the text itself, so a box
    // that takes keys shows them in Naskh, and the box keeps its height.
    void urduBoxTypesInNaskh()
    {
        QWidget w;
        auto *box = new UrduBox(&w);
        auto *other = new QLineEdit(&w);
        auto *l = new QVBoxLayout(&w);
        l->addWidget(box);
        l->addWidget(other);
        box->setFont(UrduBox::urduFont(18));
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The window may give the focus to its first box when it opens, so it is moved away
        // explicitly to start from the display state.
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        // Measured in the Nastaliq face, as the size the box must keep after changing to Naskh. If
        // it changed, the layout would jump each time the focus came or went.
        const QSize shown = box->sizeHint();
        QVERIFY(!box->isTyping());
        QCOMPARE(box->font().family(), QStringLiteral("Noto Nastaliq Urdu"));

        box->setFocus();
        QTRY_VERIFY(box->isTyping());
        QCOMPARE(box->font().family(), QStringLiteral("Noto Naskh Arabic"));
        QCOMPARE(box->font().pointSizeF(), 18.0);
        QCOMPARE(box->sizeHint(), shown);
        // Typing after the switch still goes through the key map.
        QTest::keyClicks(box, QStringLiteral("pa"));
        QCOMPARE(box->text(), QStringLiteral("پا"));

        // A locked box with the focus only shows its text.
        box->setReadOnly(true);
        // Typing means having the focus and not being read-only. Both changes of setReadOnly
        // therefore have to switch the face at once, with no focus event to prompt them.
        QVERIFY(!box->isTyping());
        QCOMPARE(box->font().family(), QStringLiteral("Noto Nastaliq Urdu"));
        box->setReadOnly(false);
        QVERIFY(box->isTyping());
        other->setFocus();
        QTRY_VERIFY(!box->isTyping());
        QCOMPARE(box->font().family(), QStringLiteral("Noto Nastaliq Urdu"));
        QCOMPARE(box->sizeHint(), shown);
    }

    // Urdu shown on screen is drawn as the printouts draw it: shaped by
    // HarfBuzz in Nastaliq. Qt's own drawing of the same face breaks the kaf
    // of "پاکستان" away from its neighbours, which these pictures tell apart.
    void urduDrawnAsPrinted_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("box") << "box";
        QTest::newRow("locked box with the focus") << "locked box";
        QTest::newRow("label") << "label";
        QTest::newRow("grid cell") << "grid cell";
    }
    void urduDrawnAsPrinted()
    {
        QFETCH(QString, control);
        // Without the face there is nothing to compare with, so the row is skipped and not failed.
        if (!nastaliq::available())
            QSKIP("Noto Nastaliq Urdu is not installed");
        const QString text = QStringLiteral("پاکستان");
        QWidget w;
        auto *l = new QVBoxLayout(&w);
        // Holds the focus, so that the plain box shows its text in Nastaliq and not in the typing
        // face.
        auto *focus = new QLineEdit(&w);
        l->addWidget(focus);
        QWidget *shown = nullptr;
        QFont face = UrduBox::urduFont(15);
        // Matches both "box" and "locked box"; the exact comparison below then makes only the
        // second one read-only.
        if (control.contains(QLatin1String("box"))) {
            auto *box = new UrduBox(&w);
            box->setFont(face);
            box->setText(text);
            box->setMinimumHeight(80);
            box->setReadOnly(control != QLatin1String("box"));
            shown = box;
        } else if (control == QLatin1String("label")) {
            auto *label = new UrduLabel(text, &w);
            label->setFont(face);
            label->setMinimumHeight(80);
            shown = label;
        } else {
            auto *grid = new TextGrid(&w);
            grid->setCols(1);
            grid->setColWidth(0, 3000);
            grid->AddItem(text);
            grid->setRowHeight(0, 80);
            face = grid->font();
            // The comparison pictures below are drawn at the size of this face, so it has to
            // follow the enlargement the grid applies in its cells. A different factor would fail
            // the size test in likeness().
            face.setPixelSize(qRound(urduPixelSize(face) * 1.25)); // a cell's Urdu stands larger than its Latin
            shown = grid;
        }
        l->addWidget(shown);
        w.resize(400, 220);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The locked box gets the focus itself, to show that focus alone does not change its
        // drawing.
        QWidget *focused = control == QLatin1String("locked box") ? shown : focus;
        focused->setFocus();
        QTRY_VERIFY(focused->hasFocus());
        const QImage onScreen = ink(shown->grab().toImage());

        // The same word drawn by the shared shaping, and by Qt itself.
        const double em = urduPixelSize(face);
        QImage shaped(400, 200, QImage::Format_RGB32), qts(400, 200, QImage::Format_RGB32);
        shaped.fill(Qt::white);
        qts.fill(Qt::white);
        {
            // The inner block ends the painter before the picture is read.
            QPainter p(&shaped);
            p.setPen(Qt::black);
            QVERIFY(nastaliq::drawUrdu(p, QRectF(0, 0, 400, 200), text, em, Qt::AlignRight));
        }
        {
            QPainter p(&qts);
            QFont qtFace(QStringLiteral("Noto Nastaliq Urdu"));
            qtFace.setPixelSize(qRound(em));
            p.setFont(qtFace);
            p.setPen(Qt::black);
            p.drawText(QRect(0, 0, 400, 200), Qt::AlignCenter, text);
        }
        const double asShaped = likeness(onScreen, ink(shaped)), asQt = likeness(onScreen, ink(qts));
        // The second condition keeps the first one meaningful: if both drawings looked alike, a
        // match would prove nothing. 0.95 against 0.80 passes; 0.95 against 0.88 fails, since less
        // than 0.1 lies between them.
        QVERIFY2(asShaped > 0.9 && asQt < asShaped - 0.1,
                 qPrintable(QStringLiteral("like the shaping %1, like Qt's drawing %2").arg(asShaped).arg(asQt)));
        // Right to left: the word stands at the right of its box or cell.
        const QImage whole = shown->grab().toImage();
        // For the grid only the cell counts. visualItemRect is measured from the viewport, so it
        // is moved by the viewport's place in the grid to fit the picture of the whole control.
        QRect room = whole.rect();
        if (auto *grid = qobject_cast<TextGrid *>(shown))
            room = grid->visualItemRect(grid->item(0, 0)).translated(grid->viewport()->pos());
        // These starting values would pass the check below if there were no ink at all. The
        // likeness check above has already failed in that case, so it has to stay ahead of this
        // one.
        int left = whole.width(), right = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                if (isBlack(whole.pixel(x, y))) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
        // The leftmost ink must lie beyond the middle, so the entire word stands in the right half
        // and not just its end.
        QVERIFY2(left > room.center().x() && right <= room.right(),
                 qPrintable(QStringLiteral("ink from x %1 to %2 in %3 to %4")
                                .arg(left)
                                .arg(right)
                                .arg(room.left())
                                .arg(room.right())));
    }

    // ------------------------------------------------------------ builders
    void builtControlsStandWhereTheDesignSays()
    {
        QWidget w;
        w.resize(600, 300);
        QLabel *heading = caption(&w, QStringLiteral("lbl_Caption"), QStringLiteral("Area's Information"),
                                  {.scale = 2, .colour = QColor(0x42, 0x1d, 0x0d)}, {360, 285, 4500, 450});
        // The first rectangle is the box's and the second the label's, each as left, top, width
        // and height in twips.
        const auto area = labelledBox<DataCombo>(&w, QStringLiteral("dbc_Area"), QStringLiteral("&Area Name :"),
                                                 {1500, 1200, 5145, 480}, {150, 1240, 1305, 300});
        // Made without rectangles: this box is here for its access key, and its place is not
        // checked.
        const auto code = labelledBox(&w, QStringLiteral("txt_Code"), QStringLiteral("Co&de :"));
        QPushButton *close = button(&w, QStringLiteral("cmd_Close"), QStringLiteral("&Close"), {6000, 3600, 1155, 435});
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));

        // Twips at fifteen to the pixel, rounded to the nearest.
        QCOMPARE(heading->geometry(), QRect(24, 19, 300, 30));
        // 1500, 1200, 5145 and 480 twips divide evenly by 15 into 100, 80, 343 and 32.
        QCOMPARE(area.box->geometry(), QRect(100, 80, 343, 32));
        // The label's top shows the rounding: 1240 / 15 = 82.67 gives 83, where cutting off would
        // give 82.
        QCOMPARE(area.label->geometry(), QRect(10, 83, 87, 20));
        QCOMPARE(close->geometry(), QRect(400, 240, 77, 29));
        // The object name goes to the box and not to its label, so a search by name and type finds
        // the control that holds the value.
        QCOMPARE(w.findChild<DataCombo *>(QStringLiteral("dbc_Area")), area.box);
        QCOMPARE(close->text(), QStringLiteral("&Close"));
        // The heading: bold, larger than the window's text, in its colour.
        QVERIFY(heading->font().bold());
        // The scale works on the window's own font, so the heading grows along with it if that
        // font is changed.
        QCOMPARE(heading->font().pointSizeF(), w.font().pointSizeF() * 2);
        QCOMPARE(heading->palette().color(QPalette::WindowText), QColor(0x42, 0x1d, 0x0d));
        QCOMPARE(area.label->font(), w.font());
        // A label's access key gives its box the focus.
        code.box->setFocus();
        // The window had to be active first, since Qt does not act on shortcuts in an inactive
        // one. The focus starts in the other box, so both moves are real changes: Alt+A for "&Area
        // Name :", Alt+D for "Co&de :".
        QTest::keyClick(&w, Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(area.box->hasFocus());
        QTest::keyClick(&w, Qt::Key_D, Qt::AltModifier);
        QTRY_VERIFY(code.box->hasFocus());
    }
};

TAVO_TEST_MAIN(TestControls)
#include "tst_controls.moc"
