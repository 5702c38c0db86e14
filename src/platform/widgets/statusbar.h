// A status bar of numbered panels (from 1): text panels, a clock, and the
// Caps Lock, Num Lock, Insert and Scroll Lock states.
#pragma once

#include <QStatusBar>
#include <QVector>

class QLabel;
class QTimer;

namespace widgets {

class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    enum class Panel { Text, Time, CapsLock, NumLock, Insert, ScrollLock };

    explicit StatusBar(QWidget *parent = nullptr);

    // Adds a panel and gives its number. A width of 0 lets the panel take
    // what the others leave.
    int addPanel(Panel kind = Panel::Text, const QString &text = QString(), int widthPixels = 0);
    int panelCount() const { return int(m_panels.size()); }
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString &text);
    void setPanelWidth(int panel, int widthPixels);
    QLabel *panelLabel(int panel) const;

    // The lock and insert states as the panels show them.
    static bool keyState(Panel kind);

private:
    struct Entry {
        Panel kind;
        QLabel *label;
    };
    void refreshStates();
    void tick();

    QVector<Entry> m_panels;
    QTimer *m_clock = nullptr;
};

} // namespace widgets
