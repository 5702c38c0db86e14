#include "modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace testsupport {

ModalScript::ModalScript()
{
    connect(&m_timer, &QTimer::timeout, this, &ModalScript::poll);
    m_timer.start(15);
}

ModalScript::~ModalScript() = default;

ModalScript &ModalScript::then(const QString &objectName, Action action)
{
    m_steps.append({objectName, std::move(action)});
    return *this;
}

QStringList ModalScript::problems() const
{
    QStringList out = m_unexpected;
    for (const Step &s : m_steps)
        out << QStringLiteral("modal dialog never shown: %1").arg(s.name.isEmpty() ? QStringLiteral("(any)") : s.name);
    return out;
}

void ModalScript::poll()
{
    // A dialog that has closed may be shown again: it is a new step then.
    if (m_last && !m_last->isVisible())
        m_last = nullptr;
    QWidget *w = QApplication::activeModalWidget();
    auto *d = qobject_cast<QDialog *>(w);
    if (!d || !d->isVisible() || d == m_last)
        return;
    if (!m_steps.isEmpty() && (m_steps.first().name.isEmpty() || m_steps.first().name == d->objectName())) {
        const Step step = m_steps.takeFirst();
        m_seen << d->objectName();
        m_strayTicks = 0;
        step.action(d);
        // Still up: the action has not closed it yet, and it is no new step.
        // Closed: it may be shown again, and then it is the next step.
        m_last = d->isVisible() ? d : nullptr;
        return;
    }
    // About four seconds of a dialog nobody expects: close it and say so.
    if (++m_strayTicks > 250) {
        m_unexpected << QStringLiteral("unexpected modal dialog %1 (%2)").arg(d->objectName(), d->windowTitle());
        m_strayTicks = 0;
        d->reject();
    }
}

void fill(QDialog *d, const QString &lineEditName, const QString &text)
{
    auto *e = d->findChild<QLineEdit *>(lineEditName);
    if (!e) {
        QTest::qFail(qPrintable(QStringLiteral("no box %1 in %2").arg(lineEditName, d->objectName())), __FILE__,
                     __LINE__);
        return;
    }
    e->setText(text);
}

void click(QDialog *d, const QString &buttonName)
{
    auto *b = d->findChild<QAbstractButton *>(buttonName);
    if (!b) {
        QTest::qFail(qPrintable(QStringLiteral("no button %1 in %2").arg(buttonName, d->objectName())), __FILE__,
                     __LINE__);
        d->reject();
        return;
    }
    b->click();
}

} // namespace testsupport
