/*
 * Shows a row of panels holding text, a clock or the state of a lock key. One KeyStates object,
 * shared by the bars, watches the application's key presses, flips its flags and calls changed,
 * which has the bars redraw their key panels. The clock is a timer of the bar's own, started with
 * its first time panel. addPanel returns the panel's number, counted from 1, which the other panel
 * methods take.
 */
#include "platform/widgets/statusbar.h"
#include "platform/wallclock/wallclock.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QTime>
#include <QTimer>

namespace widgets {
namespace {

// Qt cannot read the keyboard's lock lights, so the panels follow the lock
// keys pressed while the program runs (the program starts in insert mode
// with every lock off).
struct KeyStates : QObject {
    bool caps = false, num = false, scroll = false, insert = true;
    // A destroyed bar leaves a null entry, which the refresh loop skips.
    QList<QPointer<StatusBar>> bars;
    std::function<void()> changed;

    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Qt offers an ignored key to the parent widgets in turn, and this filter sees each offer.
        // Counting the focus widget's alone keeps one press from flipping a flag twice; a held key
        // flips it once.
        if (e->type() == QEvent::KeyPress && !static_cast<QKeyEvent *>(e)->isAutoRepeat() && o->isWidgetType()
            && static_cast<QWidget *>(o) == QApplication::focusWidget()) {
            switch (static_cast<QKeyEvent *>(e)->key()) {
            case Qt::Key_CapsLock: caps = !caps; break;
            case Qt::Key_NumLock: num = !num; break;
            case Qt::Key_ScrollLock: scroll = !scroll; break;
            case Qt::Key_Insert: insert = !insert; break;
            default: return false;
            }
            if (changed)
                changed();
        }
        return false;
    }
};

KeyStates &states()
{
    // The first call needs the application object, which owns the filter and is what it watches.
    static KeyStates *s = [] {
        auto *k = new KeyStates;
        k->setParent(qApp);
        qApp->installEventFilter(k);
        return k;
    }();
    return *s;
}

const char *stateText(StatusBar::Panel kind)
{
    switch (kind) {
    case StatusBar::Panel::CapsLock: return "CAPS";
    case StatusBar::Panel::NumLock: return "NUM";
    case StatusBar::Panel::Insert: return "INS";
    case StatusBar::Panel::ScrollLock: return "SCRL";
    default: return "";
    }
}

} // namespace

StatusBar::StatusBar(QWidget *parent) : QStatusBar(parent) { setSizeGripEnabled(false); }

bool StatusBar::keyState(Panel kind)
{
    KeyStates &s = states();
    switch (kind) {
    case Panel::CapsLock: return s.caps;
    case Panel::NumLock: return s.num;
    case Panel::Insert: return s.insert;
    case Panel::ScrollLock: return s.scroll;
    default: return false;
    }
}

int StatusBar::addPanel(Panel kind, const QString &text, int widthPixels)
{
    auto *label = new QLabel(this);
    // The entry is not yet appended, so size + 1 is the number returned below: the first panel is
    // "Panel1".
    label->setObjectName(QStringLiteral("Panel%1").arg(m_panels.size() + 1));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setContentsMargins(4, 0, 4, 0);
    label->setText(text);
    if (widthPixels > 0)
        label->setFixedWidth(widthPixels);
    // Appended before tick and refreshStates run, as these fill the new label through m_panels; a
    // text given for a clock or key panel is replaced then.
    m_panels.append({kind, label});
    // Panels stand in the order they were added; a panel without a width
    // takes what the others leave.
    addWidget(label, kind == Panel::Text && widthPixels == 0 ? 1 : 0);

    if (kind == Panel::Time) {
        label->setAlignment(Qt::AlignCenter);
        if (!m_clock) {
            m_clock = new QTimer(this);
            connect(m_clock, &QTimer::timeout, this, &StatusBar::tick);
            m_clock->start(1000);
        }
        tick();
    } else if (kind != Panel::Text) {
        label->setAlignment(Qt::AlignCenter);
        KeyStates &s = states();
        // A bar with several key panels is listed once for each; the repeated refresh writes the
        // same state again.
        s.bars.append(this);
        s.changed = [] {
            for (const auto &b : std::as_const(states().bars))
                if (b)
                    b->refreshStates();
        };
        refreshStates();
    }
    return int(m_panels.size());
}

QLabel *StatusBar::panelLabel(int panel) const
{
    // A number out of range gives null, which the callers take as an empty text or nothing to do.
    return panel >= 1 && panel <= m_panels.size() ? m_panels.at(panel - 1).label : nullptr;
}

QString StatusBar::panelText(int panel) const
{
    const QLabel *l = panelLabel(panel);
    return l ? l->text() : QString();
}

void StatusBar::setPanelText(int panel, const QString &text)
{
    if (QLabel *l = panelLabel(panel))
        l->setText(text);
}

void StatusBar::setPanelWidth(int panel, int widthPixels)
{
    if (QLabel *l = panelLabel(panel)) {
        if (widthPixels > 0)
            l->setFixedWidth(widthPixels);
        else {
            l->setMinimumWidth(0);
            l->setMaximumWidth(QWIDGETSIZE_MAX);
        }
    }
}

void StatusBar::refreshStates()
{
    for (const Entry &e : std::as_const(m_panels)) {
        if (e.kind == Panel::Text || e.kind == Panel::Time)
            continue;
        e.label->setText(QString::fromLatin1(stateText(e.kind)));
        // The key's name stays; a lock that is off shows as a disabled label.
        e.label->setEnabled(keyState(e.kind));
    }
}

void StatusBar::tick()
{
    // The C locale gives AM and PM whatever the user's language: 13:05 shows as "1:05 PM". The
    // timer fires each second, but a label is written just when its text differs.
    const QString now = QLocale::c().toString(wallclock::now().time(), QStringLiteral("h:mm AP"));
    for (const Entry &e : std::as_const(m_panels))
        if (e.kind == Panel::Time && e.label->text() != now)
            e.label->setText(now);
}

} // namespace widgets
