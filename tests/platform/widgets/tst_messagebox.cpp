// The one message-box function and the answerer that stands in for the user.
#include "answerer.h"
#include "platform/widgets/messagebox.h"
#include "testmain.h"

using namespace widgets;

// Scripts the replies to message boxes, then checks both the answer handed back to the caller and
// the answerer's own record of what was shown. The expectations are queued before any box opens,
// because msgBox needs its reply while it runs.
class TestMessageBox : public QObject {
    Q_OBJECT
private slots:
    void titleDefaultsToTheApplication()
    {
        testsupport::ScriptedAnswerer answers;
        answers.expect(QStringLiteral("Tavo"), QStringLiteral("Hello"), Answer::Ok);
        answers.expect(QStringLiteral("Exit Confirmation"), QStringLiteral("Are You Sure You Want to Exit....."),
                       Answer::No);
        QCOMPARE(msgBox(QStringLiteral("Hello")), Answer::Ok);
        QCOMPARE(msgBox(QStringLiteral("Are You Sure You Want to Exit....."), Buttons::YesNo, Icon::Question,
                        QStringLiteral("Exit Confirmation")),
                 Answer::No);
        QVERIFY(answers.clean());
        QCOMPARE(answers.shown().size(), 2);
        // Index 1 is the second box. Buttons and icon are not part of the expectation, so they are
        // checked from the record.
        QCOMPARE(answers.shown().at(1).buttons, Buttons::YesNo);
        QCOMPARE(answers.shown().at(1).icon, Icon::Question);
    }

    void unmetExpectationsAreReported()
    {
        testsupport::ScriptedAnswerer answers;
        // No box is opened here, so this one expectation stays unmet and counts as one problem.
        answers.expect(QStringLiteral("T"), QStringLiteral("never shown"));
        QCOMPARE(answers.problems().size(), 1);
        answers.clear();
        QVERIFY(answers.clean());
    }
};

TAVO_TEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
