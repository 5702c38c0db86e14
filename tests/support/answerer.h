// Stands in for the user at every message box: answers from a script and
// records what was shown. A box nobody expected fails the test.
#pragma once

#include "platform/widgets/messagebox.h"

#include <QList>
#include <QString>
#include <functional>

namespace testsupport {

class ScriptedAnswerer {
public:
    ScriptedAnswerer();
    ~ScriptedAnswerer();

    // The next box must carry this title and text; it gets the reply.
    void expect(const QString &title, const QString &text, widgets::Answer reply = widgets::Answer::Ok);
    // The next box may be anything; it gets the reply (for errors whose
    // wording comes from the server).
    void expectAny(widgets::Answer reply = widgets::Answer::Ok);

    // Runs as each box is shown, before it is answered: what the window
    // shows behind the box.
    void whenShown(std::function<void(const widgets::MessageBoxCall &)> look) { m_look = std::move(look); }

    const QList<widgets::MessageBoxCall> &shown() const { return m_shown; }
    QStringList texts() const;
    // Expectations never met, and boxes that came unasked.
    QStringList problems() const;
    bool clean() const { return problems().isEmpty(); }
    void clear();

private:
    struct Expectation {
        bool any;
        QString title, text;
        widgets::Answer reply;
    };
    QList<Expectation> m_queue;
    QList<widgets::MessageBoxCall> m_shown;
    QStringList m_unexpected;
    std::function<void(const widgets::MessageBoxCall &)> m_look;
};

} // namespace testsupport
