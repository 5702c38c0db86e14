#include "vouchers/voucherform.h"

#include "core/appconfig.h"
#include "platform/db/connection.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/twips.h"
#include "shell/formhelpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>

namespace vouchers {

using widgets::twips;

QString VoucherForm::dateText(const QDate &d) { return QLocale::c().toString(d, QStringLiteral("dd-MMM-yyyy")); }

shell::DocumentForm::Options VoucherForm::voucherOptions(const QString &rightsKey, const QString &prefix)
{
    Options o;
    o.rightsKey = rightsKey;
    o.prefix = prefix;
    o.prerequisites = {
        {"SessionInfo", "No Accounting Session is Strarted. Please First Strart A New Session."},
        {"Accounts", "No Account No is  Defined. Please First Make At least One Account."},
    };
    o.lockRule = shell::LockRule::ReadOnlyOrBackDated;
    o.goSession = GoSession::Chosen;
    o.goNumber = GoNumber::AsNumber;
    o.autoPrintDefault = &core::gAutoPrintAccount;
    o.loadingText = QStringLiteral("Please wait while loading Products Information");
    return o;
}

VoucherForm::VoucherForm(Options options, const QString &caption, QWidget *parent)
    : DocumentForm(std::move(options), parent)
{
    setWindowTitle(u' ' + caption);
    setBorder(Border::Fixed);

    lbl_Caption = widgets::caption(this, QStringLiteral("lbl_Caption"), caption, {1.6, QColor(0x1b, 0x3d, 0x6d)});
    dbc_Session = widgets::box<widgets::DataCombo>(this, QStringLiteral("dbc_Session"));
    dbc_Session->setEnabled(false);
    dbc_BusinessUnit = widgets::box<widgets::DataCombo>(this, QStringLiteral("dbc_BusinessUnit"));
    dbc_BusinessUnit->setEnabled(false);
    keepReadable(dbc_Session);
    keepReadable(dbc_BusinessUnit);
    // Its text is the company name: there is no list to match it against.
    dbc_BusinessUnit->setKeepsUnmatchedText(true);
}

qint32 VoucherForm::chosenSession() const { return dbc_Session->hasChoice() ? dbc_Session->boundValue().toInt() : 0; }

void VoucherForm::fillSessions()
{
    shell::fillCombo(dbc_Session,
                     db::gConnection.query(QStringLiteral("SELECT SessionID, SessionTitle FROM SessionInfo "
                                                          "WHERE CurrentSession = 1 ORDER BY SessionID DESC")),
                     QStringLiteral("SessionTitle"), QStringLiteral("SessionID"));
    if (dbc_Session->rowCount() > 0)
        dbc_Session->setCurrentIndex(0);
}

void VoucherForm::fillAccounts(widgets::DataCombo *combo, bool withoutCash)
{
    QString sql = QStringLiteral(
        "SELECT AccountNo, AccountTitle FROM Accounts WHERE Discontinue = 0 AND AccountNature = 'Detail'");
    db::Params p;
    if (withoutCash) {
        sql += QStringLiteral(" AND AccountNo <> :cash");
        p.insert(QStringLiteral("cash"), core::gCashAccount);
    }
    sql += QStringLiteral(" ORDER BY UPPER(AccountTitle), AccountNo");
    shell::fillCombo(combo, db::gConnection.query(sql, p), QStringLiteral("AccountTitle"), QStringLiteral("AccountNo"));
}

void VoucherForm::fillGroups(widgets::DataCombo *combo)
{
    db::Recordset r = db::gConnection.query(
        QStringLiteral("SELECT GroupID, GroupName FROM Groups WHERE Discontinue = 0 "
                       "AND Type = 2 ORDER BY UPPER(GroupName), GroupID"));
    m_groupTexts.clear();
    m_groupValues.clear();
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        m_groupTexts << r.text(QStringLiteral("GroupName"));
        m_groupValues << r.value(QStringLiteral("GroupID"));
    }
    combo->setRows(m_groupTexts, m_groupValues);
    m_groupsExtended = false;
}

void VoucherForm::resetGroups(widgets::DataCombo *combo)
{
    if (!m_groupsExtended)
        return;
    const QVariant kept = combo->boundValue();
    combo->setRows(m_groupTexts, m_groupValues);
    m_groupsExtended = false;
    combo->setBoundValue(kept);
}

void VoucherForm::showGroup(widgets::DataCombo *combo, const QVariant &groupId)
{
    const qint64 id = groupId.isNull() ? 0 : groupId.toLongLong();
    bool listed = id <= 0;
    for (const QVariant &v : std::as_const(m_groupValues))
        if (v.toLongLong() == id)
            listed = true;
    if (!listed) {
        const db::Recordset g = db::gConnection.query(QStringLiteral("SELECT GroupName FROM Groups WHERE GroupID = :g"),
                                                      {{"g", id}});
        if (g.recordCount() > 0) {
            combo->setRows(m_groupTexts + QStringList{g.text(QStringLiteral("GroupName"))},
                           m_groupValues + QVariantList{QVariant(id)});
            m_groupsExtended = true;
        }
    } else if (m_groupsExtended) {
        combo->setRows(m_groupTexts, m_groupValues);
        m_groupsExtended = false;
    }
    combo->setBoundValue(id > 0 ? QVariant(id) : QVariant());
}

void VoucherForm::place(QWidget *w, int x, int y, int width, int height) { widgets::place(w, {x, y, width, height}); }

QLabel *VoucherForm::label(const QString &text, int x, int y, int width, int height, Qt::Alignment align)
{
    return widgets::label(this, QString(), text, align, {x, y, width, height});
}

QLineEdit *VoucherForm::textBox(const char *name, int x, int y, int width, int height, int maxLength)
{
    QLineEdit *b = widgets::box(this, QLatin1String(name), {x, y, width, height});
    if (maxLength > 0)
        b->setMaxLength(maxLength);
    return b;
}

widgets::DataCombo *VoucherForm::dataCombo(const char *name, int x, int y, int width, int height)
{
    return widgets::box<widgets::DataCombo>(this, QLatin1String(name), {x, y, width, height});
}

void VoucherForm::keepReadable(QWidget *w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x40, 0x40, 0x40));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x40, 0x40, 0x40));
    w->setPalette(p);
}

void VoucherForm::tabChain(std::initializer_list<QWidget *> chain)
{
    QWidget *previous = nullptr;
    for (QWidget *w : chain) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
}

QFont VoucherForm::entryFont() const
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(9);
    f.setBold(true);
    return f;
}

void VoucherForm::setEntryFace(QWidget *w, const QColor &background)
{
    w->setFont(entryFont());
    QPalette p = w->palette();
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::Disabled, QPalette::Base, background);
    w->setPalette(p);
    keepReadable(w);
}

} // namespace vouchers
