// The frame of the chart's account utilities (the opening balances, the
// area change, the account transfer): a fixed window that opens only when a
// session and an account exist, and reads its lists on its first
// activation, or on every one; when the checks or the reading fail, the
// window closes and opens afresh the next time.
#pragma once

#include "shell/form.h"

#include <initializer_list>

class QBoxLayout;
class QLabel;
class QLayout;
class QPushButton;
namespace widgets {
class DataCombo;
class StatusBar;
} // namespace widgets

namespace chart {

class UtilityForm : public shell::Form {
    Q_OBJECT
public:
    enum class Loads { Once, EveryActivation };

protected:
    UtilityForm(const char *objectName, const QString &title, const char *picture, Loads loads,
                QWidget *parent = nullptr);

    // After the prerequisites: reads the lists. False keeps the window shut.
    virtual bool load() = 0;
    // Where each activation puts the focus.
    virtual void focusOnActivation() = 0;
    // The message when no account exists.
    void setNoAccountsMessage(const char *message) { m_noAccounts = message; }
    // The first activation has read the lists.
    bool loaded() const { return m_loaded; }

    void formLoad() override;
    void formActivate() override;

private:
    Loads m_loads;
    bool m_loaded = false;
    const char *m_noAccounts = "No Accounts is  Defined. Please First Make At least One Account.";
};

// A list of the utilities' face, at least widthTwips wide.
widgets::DataCombo *dataList(QWidget *parent, const char *name, int widthTwips);
// A status bar of one panel.
widgets::StatusBar *statusBar(QWidget *parent, const char *name);
// The buttons at the right end of a row.
QBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons);
// The utilities' face: the heading, the window's rows, a stretch, the last
// row, and the status bar along the bottom edge.
void layOutUtility(QWidget *w, QLabel *heading, std::initializer_list<QLayout *> rows, QLayout *last,
                   widgets::StatusBar *status);

} // namespace chart
