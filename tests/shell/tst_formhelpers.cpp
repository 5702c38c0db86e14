// The form helpers and the window frame: centring, the Enter walk along
// the tab order (across a date box and a grid), grid headers, the error
// report, default and cancel buttons, and activation among MDI children.
#include "answerer.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/datebox.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/textgrid.h"
#include "shell/form.h"
#include "shell/formhelpers.h"
#include "shell/mdi.h"
#include "testmain.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace shell;

namespace {
// A window with the controls of an entry window, in this tab order:
// txt_A, lbl (a label), dtp_Date, txt_Disabled, txt_Hidden, cbo, Grid,
// frame/txt_InFrame (frame disabled), txt_Last, cmd_OK.
struct EntryWindow : Form {
    QLineEdit *a, *disabled, *hidden, *inFrame, *last;
    QLabel *label;
    widgets::DateBox *date;
    widgets::DataCombo *combo;
    widgets::TextGrid *grid;
    QGroupBox *frame;
    QPushButton *ok;
    int okClicks = 0;

    EntryWindow()
    {
        setEnterMovesFocus(true);
        auto *l = new QVBoxLayout(this);
        a = new QLineEdit(QStringLiteral("first"), this);
        label = new QLabel(QStringLiteral("Date :"), this);
        date = new widgets::DateBox(this);
        disabled = new QLineEdit(this);
        disabled->setEnabled(false);
        hidden = new QLineEdit(this);
        combo = new widgets::DataCombo(this);
        combo->setRows({QStringLiteral("Cash")}, {110001});
        grid = new widgets::TextGrid(this);
        grid->setCols(2);
        grid->AddItem(QStringLiteral("1\tone"));
        frame = new QGroupBox(QStringLiteral("Frame"), this);
        inFrame = new QLineEdit(frame);
        (new QVBoxLayout(frame))->addWidget(inFrame);
        frame->setEnabled(false);
        last = new QLineEdit(QStringLiteral("last text"), this);
        ok = new QPushButton(QStringLiteral("OK"), this);
        for (QWidget *w :
             std::initializer_list<QWidget *>{a, label, date, disabled, hidden, combo, grid, frame, last, ok})
            l->addWidget(w);
        hidden->hide();
        connect(ok, &QPushButton::clicked, this, [this] { ++okClicks; });
    }
};

// An MDI child that logs its load and every activation.
struct LoggingWindow : Form {
    QString name;
    QStringList *log;
    int loads = 0;
    LoggingWindow(const QString &n, QStringList *l) : name(n), log(l)
    {
        setObjectName(n);
        resize(240, 120);
    }
    void formLoad() override { ++loads; }
    void formActivate() override { *log << name; }
};

// A main window with an MDI area of its own, driven by a script of steps:
// "A" brings window A to the front (opening it the first time; "P" is a
// plain window without the frame), "-A" closes it, ">" moves to the next
// child as Ctrl+Tab does, "~" has the area let go of its front child and
// take it back (what it does when another program takes the focus and gives
// it back), "_" minimises the main window and restores it.
struct Desktop {
    QMainWindow main;
    QMdiArea *area = new QMdiArea(&main);
    QStringList log;
    QMap<QString, QPointer<QWidget>> open;
    QList<QPointer<LoggingWindow>> made;

    Desktop()
    {
        main.setCentralWidget(area);
        main.resize(900, 600);
        main.show();
        setMdiArea(area);
    }
    ~Desktop() { setMdiArea(nullptr); }

    bool run(const QString &steps)
    {
        if (!QTest::qWaitForWindowActive(&main))
            return false;
        for (const QString &step : steps.split(u' ', Qt::SkipEmptyParts)) {
            if (step == QLatin1String(">")) {
                area->activateNextSubWindow();
            } else if (step == QLatin1String("~")) {
                QMdiSubWindow *front = area->activeSubWindow();
                area->setActiveSubWindow(nullptr);
                QCoreApplication::processEvents();
                area->setActiveSubWindow(front);
            } else if (step == QLatin1String("_")) {
                main.showMinimized();
                QTest::qWait(0);
                main.showNormal();
                main.activateWindow();
                if (!QTest::qWaitForWindowActive(&main))
                    return false;
            } else if (step.startsWith(u'-')) {
                // As the close box does.
                open.value(step.mid(1))->parentWidget()->close();
            } else if (QWidget *w = open.value(step)) {
                area->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(w->parentWidget()));
            } else if (step == QLatin1String("P")) {
                auto *plain = new QWidget;
                plain->resize(240, 120);
                open.insert(step, plain);
                showChild(plain);
            } else {
                auto *w = new LoggingWindow(step, &log);
                made << w;
                open.insert(step, w);
                showChild(w);
            }
            QTest::qWait(0);
        }
        return true;
    }
};
// OK as the window's default button and a Cancel button as its cancel
// button, counting its presses.
void withOkAndCancel(EntryWindow &w, int &cancels)
{
    w.setDefaultButton(w.ok);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), &w);
    QObject::connect(cancel, &QPushButton::clicked, &w, [&cancels] { ++cancels; });
    w.setCancelButton(cancel);
}

} // namespace

class TestFormHelpers : public QObject {
    Q_OBJECT
private slots:
    void canTakeFocus()
    {
        EntryWindow w;
        w.show();
        QVERIFY(CanTakeFocus(w.a));
        QVERIFY(!CanTakeFocus(w.label));
        QVERIFY(!CanTakeFocus(w.disabled));
        QVERIFY(!CanTakeFocus(w.hidden));
        QVERIFY(!CanTakeFocus(nullptr));
        // Only the control's own settings count: a box in a disabled frame passes.
        QVERIFY(CanTakeFocus(w.inFrame));
        QVERIFY(CanTakeFocus(w.date));
        QVERIFY(CanTakeFocus(w.grid));
    }

    void enterWalksTheTabOrder()
    {
        EntryWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.a->setFocus();
        QTRY_VERIFY(w.a->hasFocus());
        const QDate before = w.date->value();
        // Past the label to the date box, which keeps its date (no Tab was faked).
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(controlOf(QApplication::focusWidget(), &w), static_cast<QWidget *>(w.date));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(w.date->value(), before);
        // Past the disabled and the hidden box to the combo.
        QTRY_COMPARE(controlOf(QApplication::focusWidget(), &w), static_cast<QWidget *>(w.combo));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter); // the keypad's Enter too
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.grid));
        // The grid, then past the box of the disabled frame to the last box,
        // whose text is selected.
        QTest::keyClick(w.grid, Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.last));
        QCOMPARE(w.last->selectedText(), QStringLiteral("last text"));
        QTest::keyClick(w.last, Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.ok));
        QCOMPARE(w.okClicks, 0);
        // Enter on a button presses it and leaves the focus there: the end of the order.
        QTest::keyClick(w.ok, Qt::Key_Return);
        QTRY_COMPARE(w.okClicks, 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.ok));
    }

    void moveFocusDirectly()
    {
        EntryWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The last control stays where it is: no wrap-around.
        w.ok->setFocus();
        MoveFocusToNextControl(&w, w.ok, 0);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.ok));
        // Backward from the combo skips the hidden and disabled boxes.
        w.combo->setFocus();
        MoveFocusToNextControl(&w, w.combo, 1);
        QCOMPARE(controlOf(QApplication::focusWidget(), &w), static_cast<QWidget *>(w.date));
        // From a control that cannot take the focus nothing moves.
        MoveFocusToNextControl(&w, w.disabled, 0);
        QCOMPARE(controlOf(QApplication::focusWidget(), &w), static_cast<QWidget *>(w.date));
        // Onto a combo nothing is selected; onto a text box all of it.
        w.last->setSelection(0, 0);
        MoveFocusToNextControl(&w, w.grid, 0);
        QCOMPARE(w.last->selectedText(), QStringLiteral("last text"));
    }

    void aControlThatOwnsEnterKeepsIt()
    {
        EntryWindow w;
        w.a->setProperty("ownsEnter", true);
        int own = 0;
        connect(w.a, &QLineEdit::returnPressed, &w, [&] { ++own; });
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.a->setFocus();
        QTest::keyClick(w.a, Qt::Key_Return);
        QCOMPARE(own, 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.a));
    }

    void aComboWithoutChoiceAsksForItsList()
    {
        EntryWindow w;
        int lookups = 0;
        connect(w.combo, &widgets::DataCombo::lookupRequested, &w, [&] { ++lookups; });
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.combo->setFocus();
        QTRY_VERIFY(w.combo->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(lookups, 1);
        QCOMPARE(controlOf(QApplication::focusWidget(), &w), static_cast<QWidget *>(w.combo));
        // Once something is chosen Enter walks on.
        w.combo->setBoundValue(110001);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(lookups, 1);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.grid));
    }

    void defaultAndCancelButtons()
    {
        EntryWindow w;
        int cancels = 0;
        withOkAndCancel(w, cancels);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.a->setFocus();
        QTest::keyClick(w.a, Qt::Key_Return);
        QTRY_COMPARE(w.okClicks, 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.a)); // the key reached no control
        QTest::keyClick(w.a, Qt::Key_Escape);
        QTRY_COMPARE(cancels, 1);
        w.ok->setEnabled(false); // a disabled default button leaves Enter to the walk
        QTest::keyClick(w.a, Qt::Key_Return);
        QTRY_COMPARE(controlOf(QApplication::focusWidget(), &w), static_cast<QWidget *>(w.date));
    }

    void keysOfControlsAddedLater()
    {
        EntryWindow w;
        int cancels = 0;
        withOkAndCancel(w, cancels);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // A panel with a box, made after the window is on screen; the box
        // gets a key filter of its own that eats every key but digits.
        auto *panel = new QWidget;
        auto *late = new QLineEdit(panel);
        (new QVBoxLayout(panel))->addWidget(late);
        w.layout()->addWidget(panel);
        panel->show();
        widgets::installKeyFilter(late, widgets::KeyFilter::Digits);
        late->setFocus();
        QTRY_VERIFY(late->hasFocus());
        QTest::keyClick(late, Qt::Key_Escape);
        QTRY_COMPARE(cancels, 1);
        QTest::keyClick(late, Qt::Key_Return);
        QTRY_COMPARE(w.okClicks, 1);
        QTest::keyClicks(late, QStringLiteral("1a2"));
        QCOMPARE(late->text(), QStringLiteral("12")); // its own filter still works
        // A box moved to another window is no longer this window's.
        QWidget elsewhere;
        (new QVBoxLayout(&elsewhere))->addWidget(panel);
        elsewhere.show();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        late->setFocus();
        QTest::keyClick(late, Qt::Key_Escape);
        QTest::keyClick(late, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(cancels, 1);
        QCOMPARE(w.okClicks, 1);
    }

    void activationAmongChildren_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("activations");
        QTest::newRow("one window") << "A"
                                    << "A";
        QTest::newRow("the front one again") << "A A"
                                             << "A";
        QTest::newRow("opened while another is in front") << "A B"
                                                          << "A B";
        QTest::newRow("two, back and forth") << "A B A B A"
                                             << "A B A B A";
        QTest::newRow("three opened") << "A B C"
                                      << "A B C";
        QTest::newRow("three, switched about") << "A B C A C B B A"
                                               << "A B C A C B A";
        QTest::newRow("next child, round the three") << "A B C > > >"
                                                     << "A B C A B C";
        QTest::newRow("a plain window between") << "A P A B P B"
                                                << "A A B B";
        QTest::newRow("opened after a plain window") << "P A"
                                                     << "A";
        QTest::newRow("focus leaves the program and returns") << "A B ~ ~ A ~"
                                                              << "A B A";
        QTest::newRow("main window minimised and restored") << "A B _ A _"
                                                            << "A B A";
        QTest::newRow("closing the front one brings the last") << "A B -B"
                                                               << "A B A";
        QTest::newRow("three, closing the front one") << "A B C A -A"
                                                      << "A B C A B";
    }
    void activationAmongChildren()
    {
        QFETCH(QString, steps);
        QFETCH(QString, activations);
        Desktop d;
        QVERIFY(d.run(steps));
        QCOMPARE(d.log.join(u' '), activations);
        for (const auto &w : d.made)
            if (w)
                QCOMPARE(w->loads, 1);
    }

    void centring()
    {
        QMainWindow main;
        auto *area = new QMdiArea(&main);
        main.setCentralWidget(area);
        main.resize(1000, 700);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        setMdiArea(area);
        auto *child = new QWidget;
        child->resize(300, 200);
        QMdiSubWindow *sub = showChild(child);
        CenterForm(child, &main);
        const QSize client = area->viewport()->size();
        QCOMPARE(sub->x(), client.width() / 2 - sub->width() / 2);
        QCOMPARE(sub->y(), client.height() / 2 - sub->height() / 2);
        // Wider than the client area: a negative left.
        sub->resize(client.width() + 200, 100);
        CenterForm(child, &main);
        QCOMPARE(sub->x(), -100);
        setMdiArea(nullptr);

        // A window of its own is centred on the screen.
        QWidget own;
        own.resize(400, 300);
        own.show();
        QVERIFY(QTest::qWaitForWindowExposed(&own));
        CenterForm(&own, &main);
        const QRect screen = own.screen()->geometry();
        QVERIFY(qAbs(own.frameGeometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(own.frameGeometry().center().y() - screen.center().y()) <= 1);
    }

    void gridColumns_data()
    {
        QTest::addColumn<QVariantList>("triples");
        QTest::addColumn<int>("cols");
        QTest::newRow("three") << QVariantList{"ID", 0, 1, "A/c # ", 1000, 4, "AccountsName", 4100, 1} << 3;
        QTest::newRow("seven elements") << QVariantList{"ID", 0, 1, "Name", 3650, 1, "ignored"} << 2;
        QTest::newRow("none") << QVariantList{} << 0;
    }
    void gridColumns()
    {
        QFETCH(QVariantList, triples);
        QFETCH(int, cols);
        widgets::TextGrid g;
        g.setCols(5);
        g.AddItem(QStringLiteral("old\trow"));
        g.AddItem(QStringLiteral("old\trow"));
        SetupGridColumns(&g, triples);
        QCOMPARE(g.Cols(), cols);
        QCOMPARE(g.Rows(), 1); // only the header row remains
        for (int k = 0; k < cols; ++k) {
            QCOMPARE(g.TextMatrix(0, k), triples.at(3 * k).toString());
            QCOMPARE(g.ColWidth(k), triples.at(3 * k + 1).toInt());
            QCOMPARE(g.isColumnHidden(k), triples.at(3 * k + 1).toInt() == 0);
            QCOMPARE(g.ColAlignment(k), triples.at(3 * k + 2).toInt());
        }
    }

    void errorMessage()
    {
        testsupport::ScriptedAnswerer answers;
        answers.expect(QStringLiteral("Error occured"), QStringLiteral("no such table: Ports"));
        answers.expect(QStringLiteral("Error occured"), QStringLiteral("plain failure"));
        ShowErrorMessage(db::Error(db::Error::Kind::Statement, QStringLiteral("no such table: Ports")));
        ShowErrorMessage(std::runtime_error("plain failure"));
        QVERIFY(answers.clean());
        QCOMPARE(answers.shown().first().icon, widgets::Icon::Critical);
    }
};

TAVO_TEST_MAIN(TestFormHelpers)
#include "tst_formhelpers.moc"
