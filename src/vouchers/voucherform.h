// What the four voucher windows share on top of the document frame: the
// prerequisites, the session list Go looks in, the business-unit list, the
// title label, and placing controls at twips positions.
#pragma once

#include "shell/documentform.h"
#include "shell/flagup.h"

#include <QFont>
#include <initializer_list>

class QLabel;
class QLineEdit;
namespace widgets {
class DataCombo;
}

namespace vouchers {

using shell::FlagUp;

class VoucherForm : public shell::DocumentForm {
    Q_OBJECT
public:
    // The frame's options every voucher window starts from.
    static Options voucherOptions(const QString &rightsKey, const QString &prefix);
    // A date as the printed vouchers give it.
    static QString dateText(const QDate &d);

    QLabel *lbl_Caption;
    widgets::DataCombo *dbc_Session;
    widgets::DataCombo *dbc_BusinessUnit;

protected:
    VoucherForm(Options options, const QString &caption, QWidget *parent = nullptr);

    qint32 chosenSession() const override;
    // The current sessions, the newest chosen.
    void fillSessions();
    // Detail accounts that are not discontinued, by title (without the
    // cash account when asked).
    static void fillAccounts(widgets::DataCombo *combo, bool withoutCash);
    // The sub-party groups in use (Type 2, not discontinued), by name.
    void fillGroups(widgets::DataCombo *combo);
    // Chooses a shown voucher's group, which stays in the list even when
    // it was discontinued since; 0 or Null chooses none.
    void showGroup(widgets::DataCombo *combo, const QVariant &groupId);
    // Back to the groups in use (a new voucher gets no discontinued one).
    void resetGroups(widgets::DataCombo *combo);

    // The builders' controls at twips positions, as the window's drawing
    // gives them.
    void place(QWidget *w, int x, int y, int width, int height);
    QLabel *label(const QString &text, int x, int y, int width, int height,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    QLineEdit *textBox(const char *name, int x, int y, int width, int height, int maxLength = 0);
    widgets::DataCombo *dataCombo(const char *name, int x, int y, int width, int height);
    // The order Enter and Tab walk.
    void tabChain(std::initializer_list<QWidget *> chain);
    // The entry boxes' face.
    QFont entryFont() const;
    void setEntryFace(QWidget *w, const QColor &background);
    // A locked box keeps its text readable, only a shade lighter.
    static void keepReadable(QWidget *w);

private:
    QStringList m_groupTexts;
    QVariantList m_groupValues;
    bool m_groupsExtended = false;
};

} // namespace vouchers
