/*
 * Replaces the user at message boxes by installing a handler that answers from a queue. Each box
 * takes the front expectation, so the order of expect calls is the order in which boxes must
 * appear. Boxes shown and mismatches are collected for the test to read afterwards.
 */
#include "answerer.h"

#include <QTest>

namespace testsupport {

ScriptedAnswerer::ScriptedAnswerer()
{
    widgets::setMessageHandler([this](const widgets::MessageBoxCall &call) {
        m_shown << call;
        // Runs before the queue is looked at, so the callback can still add the expectation for
        // this very box.
        if (m_look)
            m_look(call);
        if (m_queue.isEmpty()) {
            const QString msg = QStringLiteral("unexpected message box [%1] %2").arg(call.title, call.text);
            m_unexpected << msg;
            // qFail records the failure without leaving the function, so the window still needs an
            // answer.
            QTest::qFail(qPrintable(msg), __FILE__, __LINE__);
            return widgets::Answer::Cancel;
        }
        const Expectation e = m_queue.takeFirst();
        if (!e.any && (e.title != call.title || e.text != call.text)) {
            const QString msg =
                QStringLiteral("message box [%1] %2, expected [%3] %4").arg(call.title, call.text, e.title, e.text);
            m_unexpected << msg;
            QTest::qFail(qPrintable(msg), __FILE__, __LINE__);
        }
        return e.reply;
    });
}

// The handler captured this object and must not outlive it.
ScriptedAnswerer::~ScriptedAnswerer() { widgets::setMessageHandler({}); }

void ScriptedAnswerer::expect(const QString &title, const QString &text, widgets::Answer reply)
{
    m_queue.append({false, title, text, reply});
}

void ScriptedAnswerer::expectAny(widgets::Answer reply) { m_queue.append({true, {}, {}, reply}); }

QStringList ScriptedAnswerer::texts() const
{
    QStringList out;
    for (const auto &c : m_shown)
        out << c.text;
    return out;
}

QStringList ScriptedAnswerer::problems() const
{
    QStringList out = m_unexpected;
    for (const auto &e : m_queue)
        out << QStringLiteral("expected message box never shown: [%1] %2").arg(e.title, e.text);
    return out;
}

// The whenShown callback stays in place.
void ScriptedAnswerer::clear()
{
    m_queue.clear();
    m_shown.clear();
    m_unexpected.clear();
}

} // namespace testsupport
