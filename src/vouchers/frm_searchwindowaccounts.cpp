/*
 * Runs a voucher search and reports the picked voucher's id through searchClosed. The constructor
 * puts the kind of search in gSelectedSearchWindow, from which formLoad takes the title,
 * formActivate the number prefix and RunSearch its go-ahead. formLoad disables the calling window
 * and closeEvent enables it again, so the two belong together. RunSearch fills gCurrentRs and
 * copies it to the grid; PickResult puts the row's key in gSelectedId and closes the form, and
 * closeEvent emits the value held there.
 */
#include "vouchers/frm_searchwindowaccounts.h"

#include "core/appconfig.h"
#include "platform/db/connection.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/datebox.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/textgrid.h"
#include "platform/widgets/twips.h"
#include "shell/formhelpers.h"
#include "vouchers/voucherform.h"
#include "vouchers/vouchersearch.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace vouchers {

using widgets::twips;

namespace {
QLabel *label(QWidget *parent, const QString &text, int x, int y, int width, int height)
{
    return widgets::label(parent, QString(), text, Qt::AlignRight | Qt::AlignVCenter, {x, y, width, height});
}
} // namespace

frm_SearchWindowAccounts::frm_SearchWindowAccounts(qint32 kind, QWidget *parent) : DocumentSearchWindow(parent)
{
    gSelectedSearchWindow = kind;
    setObjectName(QStringLiteral("frm_SearchWindowAccounts"));
    setWindowTitle(QStringLiteral("Search Window - "));
    setPicture(QStringLiteral("formGraphicsLarge"));
    setBorder(Border::Fixed);
    setFixedSize(twips(10590), twips(6765));
    setEnterMovesFocus(true);

    lbl_Caption = widgets::caption(this, QStringLiteral("lbl_Caption"), QStringLiteral("Search Window - "),
                                   {1.6, QColor(0x1b, 0x3d, 0x6d)}, {150, 60, 10200, 450});

    label(this, QStringLiteral("Session :"), 120, 600, 1100, 330);
    dbc_Session = widgets::box<widgets::DataCombo>(this, QStringLiteral("dbc_Session"), {1260, 600, 2700, 330});
    label(this, QStringLiteral("Business Unit :"), 4050, 600, 1500, 330);
    dbc_BusinessUnit = widgets::box<widgets::DataCombo>(this, QStringLiteral("dbc_BusinessUnit"),
                                                        {5600, 600, 2700, 330});
    label(this, QStringLiteral("V, No :"), 120, 1020, 1100, 330);
    txt_VNo = widgets::box(this, QStringLiteral("txt_VNo"), {1260, 1020, 620, 330});
    txt_VNo->setAlignment(Qt::AlignCenter);
    // Disabled because the prefix follows from the kind of search: formActivate writes it and
    // RunSearch reads it back as a filter.
    txt_VNo->setEnabled(false);
    txt_refNo = widgets::box(this, QStringLiteral("txt_refNo"), {1900, 1020, 2060, 330});
    txt_refNo->setAlignment(Qt::AlignCenter);
    label(this, QStringLiteral("Date From :"), 4050, 1020, 1500, 330);
    dtp_From = widgets::box<widgets::DateBox>(this, QStringLiteral("dtp_From"), {5600, 1020, 1700, 330});
    label(this, QStringLiteral("Date To :"), 7350, 1020, 1100, 330);
    dtp_To = widgets::box<widgets::DateBox>(this, QStringLiteral("dtp_To"), {8500, 1020, 1700, 330});

    cmd_Clear = widgets::button(this, QStringLiteral("cmd_Clear"), QStringLiteral("C&lear"), {6400, 1470, 1200, 360});
    cmd_Show = widgets::button(this, QStringLiteral("cmd_Show"), QStringLiteral("Sho&w"), {7650, 1470, 1200, 360});
    Cmd_Cancel = widgets::button(this, QStringLiteral("Cmd_Cancel"), QStringLiteral("&Cancel"),
                                 {8900, 1470, 1200, 360});

    Grid = widgets::box<widgets::TextGrid>(this, QStringLiteral("Grid"), {120, 1950, 10350, 4350});
    Grid->setProperty("ownsEnter", true);
    StatusBar1 = new widgets::StatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->addPanel();
    // Placed by hand from the form's fixed height: the bar takes the lowest 330 of 6765 twips,
    // just below the grid, which ends at 1950 + 4350 = 6300.
    StatusBar1->setGeometry(0, height() - twips(330), width(), twips(330));

    setTabOrder(dbc_Session, dbc_BusinessUnit);
    setTabOrder(dbc_BusinessUnit, txt_refNo);
    setTabOrder(txt_refNo, dtp_From);
    setTabOrder(dtp_From, dtp_To);
    setTabOrder(dtp_To, cmd_Clear);
    setTabOrder(cmd_Clear, cmd_Show);
    setTabOrder(cmd_Show, Cmd_Cancel);
    setTabOrder(Cmd_Cancel, Grid);

    setDefaultButton(cmd_Show);
    // RunSearch can throw, and Qt does not support exceptions leaving a slot, so the error is
    // turned into a message here.
    connect(cmd_Show, &QPushButton::clicked, this, [this] {
        try {
            RunSearch();
        } catch (const std::exception &e) {
            shell::ShowErrorMessage(e);
        }
    });
    connect(cmd_Clear, &QPushButton::clicked, this, &frm_SearchWindowAccounts::ClearFilters);
    // Inside an MDI area the surrounding sub window is closed, which closes this form with it;
    // standing alone, the form closes itself. closeEvent runs in both cases.
    connect(Cmd_Cancel, &QPushButton::clicked, this, [this] {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
    });
    connect(Grid, &QTableWidget::cellClicked, this, [this] { PickResult(); });
    // A changed number empties the grid, so that no rows found for the earlier number can be
    // picked. The two date boxes do the same.
    connect(txt_refNo, &QLineEdit::textChanged, this, [this] { ClearResults(); });
    // An emptied start date empties the end date too, so no end date is left over from the old
    // range.
    connect(dtp_From, &widgets::DateBox::valueChanged, this, [this](const QDate &d) {
        if (!d.isValid())
            dtp_To->clearValue();
        ClearResults();
    });
    connect(dtp_To, &widgets::DateBox::valueChanged, this, [this] { ClearResults(); });
    // Once the grid has had the focus, Show is no longer the default button.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // The flag makes this happen once per window. RunSearch moves the focus to the grid, so
        // the first search that succeeds is enough to trigger it.
        if (now == Grid && !m_gridHadFocus) {
            m_gridHadFocus = true;
            setDefaultButton(nullptr);
        }
    });
    // Lets eventFilter see the grid's key presses before the grid does.
    Grid->installEventFilter(this);
}

void frm_SearchWindowAccounts::formLoad()
{
    gExists = true;
    // searchKind gives null for a kind it does not know; the title set in the constructor then
    // stays.
    if (const SearchKind *k = searchKind(gSelectedSearchWindow))
        setWindowTitle(QLatin1String(k->caption));
    lbl_Caption->setText(windowTitle());
    // The caller stays disabled while the search is open; closeEvent enables it again.
    if (gCallingObject)
        gCallingObject->setEnabled(false);
    shell::CenterForm(this);
    // Each column is a heading, a width and an alignment. The ID column has width 0 and so is not
    // seen, but PickResult reads the voucher's key from it. The order must match the fields that
    // RunSearch joins into a row.
    shell::SetupGridColumns(Grid, {QStringLiteral("ID"),      0,    1, QStringLiteral("Session"),       1850, 1,
                                   QStringLiteral("V.No"),    1200, 4, QStringLiteral("V.Date"),        1300, 4,
                                   QStringLiteral("Amount"),  1100, 4, QStringLiteral("Business Unit"), 2250, 1,
                                   QStringLiteral("Remarks"), 2600, 1});
    Grid->setWordWrap(true);
    Grid->setMinRowHeight(250);
    Grid->setHeaderHeight(500);
}

void frm_SearchWindowAccounts::formActivate()
{
    // The form can be activated many times; only the first one sets the defaults, so filters
    // changed by the user survive a switch to another window.
    if (m_firstActivationDone)
        return;
    // Raised before the session list is read, so an activation that follows the error message does
    // not start all this again.
    m_firstActivationDone = true;
    dtp_From->setValue(core::gSessionStartDate);
    dtp_To->setValue(core::gWorkDate);
    try {
        fillCurrentSessions(dbc_Session);
    } catch (const std::exception &e) {
        shell::ShowErrorMessage(e);
    }
    StatusBar1->setPanelText(1, QStringLiteral("Ready"));
    if (const SearchKind *k = searchKind(gSelectedSearchWindow))
        txt_VNo->setText(QLatin1String(k->prefix));
}

void frm_SearchWindowAccounts::ClearResults() { Grid->clearRows(); }

void frm_SearchWindowAccounts::RunSearch()
{
    if (!searchKind(gSelectedSearchWindow))
        return;
    SearchFilters f;
    f.prefix = txt_VNo->text();
    f.number = txt_refNo->text();
    // A session of 0 stands for no session chosen.
    f.session = dbc_Session->hasChoice() ? dbc_Session->boundValue().toInt() : 0;
    f.from = dtp_From->value();
    f.to = dtp_To->value();
    // The search comes before the grid is emptied: if it throws, the old records and the old rows
    // both stay, still matching each other.
    gCurrentRs = searchVouchers(f);
    ClearResults();
    StatusBar1->setPanelText(1, QString::number(gCurrentRs.recordCount()) + QStringLiteral(" Items Found."));
    // One row per record, its fields joined by tabs in the column order of formLoad. The C locale
    // keeps the month names English on every system, as in 05-Mar-2024. The Business Unit column
    // shows the company name, the same in each row.
    for (gCurrentRs.moveFirst(); !gCurrentRs.eof(); gCurrentRs.moveNext())
        Grid->AddItem(QStringList{
            QString::number(gCurrentRs.integer(QStringLiteral("VoucherID"))),
            gCurrentRs.text(QStringLiteral("SessionTitle")), gCurrentRs.text(QStringLiteral("VoucherNo")),
            QLocale::c().toString(gCurrentRs.date(QStringLiteral("VoucherDate")), QStringLiteral("dd-MMM-yyyy")),
            gCurrentRs.money(QStringLiteral("NetAmount")).toPlainString(), core::gCompanyName,
            gCurrentRs.text(QStringLiteral("MasterRemarks"))}
                          .join(u'\t'));
    gCurrentRs.moveFirst();
    // With the focus on the grid, Enter or Space picks a row through eventFilter.
    Grid->setFocus();
}

void frm_SearchWindowAccounts::PickResult()
{
    // Row 0 is the heading, so anything below 1 means that no voucher is selected, and the window
    // stays open.
    const int row = Grid->Row();
    if (row < 1)
        return;
    const qint64 key = Grid->TextMatrix(row, 0).toLongLong();
    // Leaves gCurrentRs looking for the picked voucher from its first record on, wherever an
    // earlier pick had left it.
    gCurrentRs.moveFirst();
    gCurrentRs.find(QStringLiteral("VoucherID"), key);
    // Must be set before the close, because closeEvent emits it.
    gSelectedId = key;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

// Empties the number, the dates and the business unit text. The session and the prefix are left as
// they are.
void frm_SearchWindowAccounts::ClearFilters()
{
    ClearResults();
    dbc_BusinessUnit->setEditText(QString());
    txt_refNo->clear();
    dtp_To->clearValue();
    dtp_From->clearValue();
    StatusBar1->setPanelText(1, QStringLiteral("Ready..."));
}

bool frm_SearchWindowAccounts::eventFilter(QObject *o, QEvent *e)
{
    if (o == Grid && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        // These keys are consumed here, so neither the grid nor the form acts on them as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            PickResult();
            return true;
        }
    }
    return DocumentSearchWindow::eventFilter(o, e);
}

void frm_SearchWindowAccounts::closeEvent(QCloseEvent *e)
{
    gExists = false;
    e->accept();
    // A QPointer turns null if the caller is destroyed, which a slot of searchClosed could bring
    // about; hence the second test after the signal.
    QPointer<QWidget> caller = gCallingObject;
    // Enabled before the signal, so that a slot in the caller can already move the focus to its
    // controls.
    if (caller)
        caller->setEnabled(true);
    emit searchClosed(gSelectedId);
    // Back to the window that asked, which takes the pick over.
    if (caller)
        if (auto *sub = qobject_cast<QMdiSubWindow *>(caller->parentWidget()))
            if (QMdiArea *area = sub->mdiArea())
                QMetaObject::invokeMethod(
                    area,
                    [area, sub = QPointer<QMdiSubWindow>(sub)] {
                        // Queued, so the caller is activated only after this close event has been
                        // dealt with. The sub window may be gone by then, which the QPointer
                        // shows.
                        if (sub)
                            area->setActiveSubWindow(sub);
                    },
                    Qt::QueuedConnection);
}

} // namespace vouchers
