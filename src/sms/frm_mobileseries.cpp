/*
 * Turns a city and a network into their stored series codes, then lists them or queues one message
 * to the numbers generated from each code. Both action buttons pass checkChoices first and read
 * their rows through seriesRows, so the list shown and the messages queued rest on the same query
 * over the current choices. The two lists are filled from MobileSeries on the first activation
 * after a load, not while the window is being built. A bulk insert keeps the event loop running
 * between messages, so that path has to cope with the window vanishing under it.
 */
#include "sms/frm_mobileseries.h"

#include "core/appconfig.h"
#include "core/smsqueue.h"
#include "platform/db/connection.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/messagebox.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/textgrid.h"
#include "shell/formhelpers.h"
#include "shell/searchpresets.h"
#include "sms/bulkqueue.h"
#include "sms/smsrules.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace sms {
namespace {
using db::gConnection;
using widgets::Buttons;
using widgets::Icon;

// The focus moves after the box has been answered, so the user lands on the control that needs
// attention. A null or disabled control leaves the focus where it was.
void tell(const QString &text, QWidget *focus = nullptr)
{
    widgets::msgBox(text, Buttons::Ok, Icon::Information);
    if (focus && focus->isEnabled())
        focus->setFocus();
}
} // namespace

frm_MobileSeries::frm_MobileSeries(QWidget *parent) : shell::Form(parent)
{
    setObjectName(QStringLiteral("frm_MobileSeries"));
    setWindowTitle(QStringLiteral(" All Network Mobile Series Generator"));
    setPicture(QStringLiteral("formGraphicsLarge"));
    setBorder(Border::Fixed);
    buildControls();
}

void frm_MobileSeries::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *body = new QWidget(this);
    // The stretch of 1 gives the body all the height the status bar does not need.
    layout->addWidget(body, 1);
    lbl_Caption = widgets::caption(body, QStringLiteral("lbl_Caption"),
                                   QStringLiteral("All Network Mobile Series Generator"), {}, {240, 120, 11000, 500});
    lbl_Caption->setFont(QFont(QStringLiteral("DejaVu Sans"), 15, QFont::Bold));

    auto label = [&](const char *text, widgets::Twips at) {
        widgets::label(body, QString(), QLatin1String(text), Qt::AlignLeft | Qt::AlignVCenter, at);
    };
    label("City :", {240, 800, 1500, 330});
    dbc_City = widgets::box<widgets::DataCombo>(body, QStringLiteral("dbc_City"), {1800, 780, 3400, 360});
    label("Network :", {240, 1260, 1500, 330});
    dbc_Network = widgets::box<widgets::DataCombo>(body, QStringLiteral("dbc_Network"), {1800, 1240, 3400, 360});
    label("File Name :", {240, 1720, 1500, 330});
    txt_FileName = widgets::box(body, QStringLiteral("txt_FileName"), {1800, 1700, 3400, 360});
    label("Series Range :", {240, 2180, 1500, 330});
    txt_Range = widgets::box(body, QStringLiteral("txt_Range"), {1800, 2160, 1600, 360});
    txt_Range->setMaxLength(10);
    txt_Range->setText(QStringLiteral("10000"));
    widgets::installKeyFilter(txt_Range, widgets::KeyFilter::Number);
    label("Message :", {240, 2660, 1500, 330});
    txt_Body = widgets::box<QTextEdit>(body, QStringLiteral("txt_Body"), {240, 3000, 4960, 3300});
    txt_Body->setAcceptRichText(false);
    Grid = widgets::box<widgets::TextGrid>(body, QStringLiteral("Grid"), {5440, 780, 6000, 5520});
    Grid->setVisible(false);
    cmd_ShowReport = widgets::button(body, QStringLiteral("cmd_ShowReport"), QStringLiteral("Sho&w Data"),
                                     {5440, 6480, 1900, 450});
    Cmd_Export = widgets::button(body, QStringLiteral("Cmd_Export"), QStringLiteral("&Insert SMS Data"),
                                 {7460, 6480, 2000, 450});
    cmd_Close = widgets::button(body, QStringLiteral("cmd_Close"), QStringLiteral("&Close"), {9580, 6480, 1860, 450});
    stb_Message = new widgets::StatusBar(this);
    stb_Message->setObjectName(QStringLiteral("stb_Message"));
    // Panel 1 takes the whole bar, whatever the window's width.
    stb_Message->addPanel();
    layout->addWidget(stb_Message);
    setFixedSize(widgets::twips(11700), widgets::twips(7800));

    connect(dbc_Network, &widgets::DataCombo::lookupRequested, this,
            [this] { dbc_Network->setBoundValue(shell::SearchNetworks()); });
    // An edit in either list rebuilds the whole file name, network first and city second, and so
    // replaces whatever was typed there. A network "Alpha" with a city "North" gives "Alpha
    // North".
    for (widgets::DataCombo *list : {dbc_City, dbc_Network})
        connect(list, &QComboBox::editTextChanged, this, [this] {
            txt_FileName->setText(dbc_Network->currentText().trimmed() + u' ' + dbc_City->currentText().trimmed());
        });
    connect(cmd_ShowReport, &QPushButton::clicked, this, &frm_MobileSeries::showData);
    connect(Cmd_Export, &QPushButton::clicked, this, &frm_MobileSeries::insertSmsData);
    connect(cmd_Close, &QPushButton::clicked, this, &QWidget::close);
    txt_FileName->installEventFilter(this);
    txt_Range->installEventFilter(this);
}

void frm_MobileSeries::formLoad()
{
    shell::CenterForm(this);
    // Loading resets the flag, so the next activation fills both lists again.
    m_loaded = false;
    // Each column is given as a caption, a width and an alignment. The ID column has width 0,
    // although searchSeries writes the series code into it as well as into the last column.
    shell::SetupGridColumns(Grid, {QStringLiteral("ID"), 0, widgets::TextGrid::LeftCenter, QStringLiteral("City"), 2375,
                                   widgets::TextGrid::LeftCenter, QStringLiteral("Network"), 1300,
                                   widgets::TextGrid::CenterCenter, QStringLiteral("Series Code"), 1650,
                                   widgets::TextGrid::CenterCenter});
    Grid->setHeaderHeight(qRound(Grid->HeaderHeight() * 1.5));
    Grid->setWordWrap(true);
    Grid->clearRows();
}

void frm_MobileSeries::formActivate()
{
    // The flag is set below even when the queries fail, so a database error is reported once and
    // not again at every return to the window.
    if (!m_loaded) {
        try {
            fillList(dbc_City, QStringLiteral("SELECT DISTINCT City FROM MobileSeries ORDER BY City"),
                     QStringLiteral("City"));
            fillList(dbc_Network, QStringLiteral("SELECT DISTINCT Network FROM MobileSeries ORDER BY Network"),
                     QStringLiteral("Network"));
        } catch (const std::exception &e) {
            shell::ShowErrorMessage(e);
        }
        stb_Message->setPanelText(1, QStringLiteral("Mobile Series Data Loading..."));
        // Paints the new status text at once instead of waiting for the event loop.
        repaint();
        m_loaded = true;
    }
    if (dbc_City->isEnabled())
        dbc_City->setFocus();
}

// Fills one list from a query. The same column is passed twice because a city or a network has no
// separate key. An empty result clears both the rows and the text, so nothing from an earlier fill
// can remain as a choice. Errors pass to formActivate, which reports them.
void frm_MobileSeries::fillList(widgets::DataCombo *list, const QString &sql, const QString &column)
{
    db::Recordset rs = gConnection.query(sql);
    if (rs.isEmpty()) {
        list->clearRows();
        list->setEditText(QString());
        return;
    }
    shell::fillCombo(list, rs, column, column);
}

bool frm_MobileSeries::eventFilter(QObject *o, QEvent *e)
{
    // The selection waits for a zero timer because a mouse press that brings the focus also places
    // the cursor, which would undo a selection made right here. The event is not consumed and
    // still reaches the base class.
    if (e->type() == QEvent::FocusIn && (o == txt_FileName || o == txt_Range))
        QTimer::singleShot(0, static_cast<QLineEdit *>(o), &QLineEdit::selectAll);
    return shell::Form::eventFilter(o, e);
}

// The text box separates lines with a single line feed, while the queued text carries a carriage
// return and line feed. "a", a line break and "b" therefore become four characters, not three.
QString frm_MobileSeries::bodyText() const
{
    QString t = txt_Body->toPlainText();
    t.replace(u'\n', QLatin1String("\r\n"));
    return t;
}

// Stops at the first missing choice, city before network, and puts the focus on it. It asks the
// lists for a choice and does not settle for text being present.
bool frm_MobileSeries::checkChoices()
{
    if (!dbc_City->hasChoice()) {
        tell(QStringLiteral("Please Select A Valid City To View its Series..."), dbc_City);
        return false;
    }
    if (!dbc_Network->hasChoice()) {
        tell(QStringLiteral("Please Select A Valid Network To View its Series..."), dbc_Network);
        return false;
    }
    return true;
}

// Compares both names in upper case, so stored rows match whatever their case, and binds the texts
// as parameters, so a quote in a name cannot break the statement. It lets database errors through;
// both callers catch them.
db::Recordset frm_MobileSeries::seriesRows()
{
    return gConnection.query(
        QStringLiteral("SELECT City, Network, SeriesCode FROM MobileSeries WHERE UPPER(City) = "
                       "UPPER(:city) AND UPPER(Network) = UPPER(:network) ORDER BY SeriesCode"),
        {{"city", dbc_City->currentText().trimmed()}, {"network", dbc_Network->currentText().trimmed()}});
}

void frm_MobileSeries::showData()
{
    if (!checkChoices())
        return;
    Grid->setVisible(true);
    searchSeries();
    repaint();
}

void frm_MobileSeries::searchSeries()
{
    Grid->clearRows();
    try {
        db::Recordset rs = seriesRows();
        // The header takes row 0, so three records need four rows and fill rows 1 to 3.
        Grid->setRows(rs.recordCount() + 1);
        for (int r = 1; !rs.eof(); rs.moveNext(), ++r) {
            const QString code = rs.text(QStringLiteral("SeriesCode"));
            Grid->setTextMatrix(r, 0, code);
            Grid->setTextMatrix(r, 1, rs.text(QStringLiteral("City")));
            Grid->setTextMatrix(r, 2, rs.text(QStringLiteral("Network")));
            Grid->setTextMatrix(r, 3, code);
        }
        // Scrolls a long list to its end. With 30 rows the top row becomes 10, which leaves the
        // twenty rows 10 to 29 from there on; up to 21 rows stay unscrolled.
        if (Grid->Rows() > 21)
            Grid->setTopRow(Grid->Rows() - 20);
        if (!rs.isEmpty())
            stb_Message->setPanelText(1, QStringLiteral("Total Records Found....%1").arg(rs.recordCount()));
    } catch (const std::exception &e) {
        shell::ShowErrorMessage(e);
    }
}

void frm_MobileSeries::insertSmsData()
{
    if (!checkChoices())
        return;
    if (numericValue(txt_Range->text()) <= money::Money()) {
        tell(QStringLiteral("Series Range is missing...."), txt_Range);
        return;
    }
    if (bodyText().trimmed().isEmpty()) {
        tell(QStringLiteral(" Please Enter The SMS Body "), txt_Body);
        return;
    }
    // The rows are fetched before the window is disabled, so a failed query can return without
    // having to enable it again.
    db::Recordset rs;
    try {
        rs = seriesRows();
    } catch (const std::exception &e) {
        shell::ShowErrorMessage(e);
        return;
    }
    // Each message is its own insert and the event loop runs between them:
    // the window may be closed meanwhile, which ends the run.
    QPointer<frm_MobileSeries> self(this);
    Queued q;
    // Handling events inside the loop would also deliver clicks and keys. Disabling the window
    // keeps a second run from starting and the range and message from being edited halfway.
    // Without rows the loop never runs, so there is nothing to guard.
    if (!rs.isEmpty())
        setEnabled(false);
    for (; !rs.eof(); rs.moveNext()) {
        const qint64 code = rs.integer(QStringLiteral("SeriesCode"));
        // The range counts for each series separately, not for the whole run. The numbers sit in a
        // temporary list that the loop keeps alive, so they do not depend on the window.
        for (const QString &number : mobileSeriesNumbers(code, numericValue(txt_Range->text()))) {
            q.add(number, bodyText());
            QCoreApplication::processEvents();
            if (!self)
                return;
        }
    }
    // Reached only while the window still exists: once it has been destroyed the loop returns
    // without a summary, because even enabling it would touch freed memory.
    tellQueued(QStringLiteral("Your data sms has been inserted in database\r\nNow Use Modem to Sent SMS..."), q);
    setEnabled(true);
}

} // namespace sms
