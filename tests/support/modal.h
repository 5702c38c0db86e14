// Drives the program's own modal dialogs from a test: each step waits for
// the next modal dialog (by object name, or any), runs its action, which
// must close the dialog, and the next step waits for the one after. A modal
// dialog nobody scripted is rejected after a while and reported, so no test
// hangs on it.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace testsupport {

class ModalScript : public QObject {
    Q_OBJECT
public:
    ModalScript();
    ~ModalScript() override;

    using Action = std::function<void(QDialog *)>;
    // The next modal dialog must carry this object name (empty: any).
    ModalScript &then(const QString &objectName, Action action);

    bool done() const { return m_steps.isEmpty(); }
    QStringList problems() const;
    QStringList seen() const { return m_seen; }

private:
    void poll();
    struct Step {
        QString name;
        Action action;
    };
    QList<Step> m_steps;
    QTimer m_timer;
    QStringList m_seen, m_unexpected;
    QPointer<QWidget> m_last;
    int m_strayTicks = 0;
};

// Common actions.
void fill(QDialog *d, const QString &lineEditName, const QString &text);
void click(QDialog *d, const QString &buttonName);

} // namespace testsupport
