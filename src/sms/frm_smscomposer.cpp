/*
 * Lets the user browse message folders, write a message and either send it through the modem or
 * queue it for many numbers. The folders, the grid and the number lists are read from ComRecords,
 * while the first Ports row supplies the port and the SIM number, kept in core::gSimNo for the
 * rest of the program. The gateway answers through signals connected in the constructor, before a
 * port can be opened, and through callbacks that may arrive after the user has moved on. The first
 * activation restores settings, then fills the number lists, then the tree, which may open the
 * port.
 */
#include "sms/frm_smscomposer.h"

#include "core/appconfig.h"
#include "core/smsqueue.h"
#include "platform/db/dialect.h"
#include "platform/db/savepath.h"
#include "platform/settings/settings.h"
#include "platform/wallclock/wallclock.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/messagebox.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/textgrid.h"
#include "shell/formhelpers.h"
#include "sms/bulkqueue.h"
#include "sms/folders.h"
#include "sms/smsrules.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sms {
namespace {
// Shared by the series and the all-students actions.
const QString kSavedInDatabase = QStringLiteral("Your SMS data has been saved in databae...");
using db::gConnection;
using widgets::Twips;

// One settings section holds the two check boxes and the number filter.
const QString kSettingsSection = QStringLiteral("SC");
// Each tree node carries a key in this role: a two-digit code, a colon and the SIM number. For a
// SIM "0300" the port is "00:0300" and its folders run from "11:0300" to "14:0300". The labels
// change with state and counts, so nodes are looked up by key.
constexpr int kKeyRole = Qt::UserRole;

// The folder nodes under the first port, in their order.
const char *const kFolderCodes[] = {"11", "12", "13", "14"};

// The number a SIM's text reads as (a plus sign first allowed): whether a
// folder lists anything.
bool simIsNumber(const QString &sim)
{
    QString s = sim.trimmed();
    // One leading plus is dropped, so "+92300" is judged as 92300. A SIM text that reads as zero
    // answers false.
    if (s.startsWith(u'+'))
        s = s.mid(1);
    return numericValue(s) > money::Money();
}

// The C locale keeps month names and AM/PM in English whatever the system language. 14:07:09 is
// shown as 02:07:09 PM.
QString gridTime(const QDateTime &t) { return QLocale::c().toString(t, QStringLiteral("dd-MMM-yyyy hh:mm:ss AP")); }

QString mobileNumberFilter() { return settings::getSetting(kSettingsSection, QStringLiteral("MobileNumberFilter")); }
} // namespace

frm_SMSComposer::frm_SMSComposer(QWidget *parent) : shell::Form(parent)
{
    setObjectName(QStringLiteral("frm_SMSComposer"));
    setWindowTitle(QStringLiteral(" SMS Composer"));
    setPicture(QStringLiteral("reportGraphics"));
    setBorder(Border::Fixed);
    buildControls();
    // Esc presses Connect here instead of closing the window.
    setCancelButton(Cmd_Connect);

    // The gateway gets a function, not a number, so it reads whatever stands in the sender box at
    // the moment it asks.
    m_gateway.setSenderNumber([this] { return dbc_From->currentText(); });
    connect(&m_gateway, &Gateway::boxCleared, txt_Buffer_1st, &QTextEdit::clear);
    connect(&m_gateway, &Gateway::modemOutput, this, &frm_SMSComposer::showModemOutput);
    connect(&m_gateway, &Gateway::boxAppended, this, &frm_SMSComposer::appendToBox);
    connect(&m_gateway, &Gateway::passCountChanged, this,
            [this](int n) { stb_Message->setPanelText(1, QStringLiteral("Total Runing Sent SMS ===> (%1)").arg(n)); });
    // Finds the port by the shared SIM number, so core::gSimNo and the node must both be in place
    // before the port is opened. If the tree has no such node yet, nothing is marked.
    connect(&m_gateway, &Gateway::portOpened, this, [this] {
        if (QTreeWidgetItem *n = node(QStringLiteral("00:") + core::gSimNo)) {
            n->setText(0, core::gSimNo + QStringLiteral(" (ON)"));
            n->setForeground(0, QColor(Qt::blue));
        }
    });
    connect(&m_gateway, &Gateway::modemLost, this, [] {
        widgets::msgBox(
            QStringLiteral("1st Port Modem is Powered Off... \r\n OR \r\n1st Port Modem Not Connected Properly..."),
            widgets::Buttons::Ok, widgets::Icon::Critical);
    });
}

frm_SMSComposer::~frm_SMSComposer() = default;

void frm_SMSComposer::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("fra_Body"));
    layout->addWidget(body, 1);

    Cmd_Connect = widgets::button(body, QStringLiteral("Cmd_Connect"), QStringLiteral("Connect"),
                                  {120, 120, 1700, 420});
    widgets::label(body, QStringLiteral("lbl_PortNo"), QStringLiteral("Port #"), Qt::AlignRight | Qt::AlignVCenter,
                   {1900, 165, 700, 330});
    txt_PortNo = widgets::box(body, QStringLiteral("txt_PortNo"), {2700, 150, 600, 360});
    txt_PortNo->setMaxLength(2);
    // A starting value only: FillPortTree replaces it with the number of the first port, if there
    // is one.
    txt_PortNo->setText(QStringLiteral("3"));
    TV = widgets::box<QTreeWidget>(body, QStringLiteral("TV"), {120, 660, 3600, 3900});
    TV->setHeaderHidden(true);
    txt_Buffer_1st = widgets::box<QTextEdit>(body, QStringLiteral("txt_Buffer_1st"), {120, 4680, 3600, 3420});
    txt_Buffer_1st->setReadOnly(true); // typed keys are discarded
    txt_Buffer_1st->setAcceptRichText(false);

    Chk_DisplayGrid = widgets::box<QCheckBox>(body, QStringLiteral("Chk_DisplayGrid"), {7440, 180, 2400, 330});
    Chk_DisplayGrid->setText(QStringLiteral("Display Data in Grid"));
    Grid = widgets::box<widgets::TextGrid>(body, QStringLiteral("Grid"), {3840, 600, 6000, 7500});

    Cmd_ResendFailed = widgets::button(body, QStringLiteral("Cmd_ResendFailed"), QStringLiteral("Resend Failed SMS"),
                                       {9960, 120, 2500, 420});
    Cmd_Delete = widgets::button(body, QStringLiteral("Cmd_Delete"), QStringLiteral("Delete All SMS Data"),
                                 {12560, 120, 2500, 420});
    widgets::label(body, QStringLiteral("lbl_From"), QStringLiteral("From :"), Qt::AlignLeft | Qt::AlignVCenter,
                   {9960, 700, 900, 330});
    dbc_From = widgets::box<widgets::DataCombo>(body, QStringLiteral("dbc_From"), {10900, 680, 4160, 360});
    widgets::label(body, QStringLiteral("lbl_To"), QStringLiteral("To :"), Qt::AlignLeft | Qt::AlignVCenter,
                   {9960, 1160, 900, 330});
    dbc_To = widgets::box<widgets::DataCombo>(body, QStringLiteral("dbc_To"), {10900, 1140, 4160, 360});
    for (widgets::DataCombo *c : {dbc_From, dbc_To})
        c->setKeepsUnmatchedText(true); // a number may be typed
    widgets::label(body, QStringLiteral("lbl_Message"), QStringLiteral("Message :"), Qt::AlignLeft | Qt::AlignVCenter,
                   {9960, 1620, 1300, 330});
    Chk_DirectSend = widgets::box<QCheckBox>(body, QStringLiteral("Chk_DirectSend"), {12460, 1620, 2600, 330});
    Chk_DirectSend->setText(QStringLiteral("Direct Send SMS"));
    txt_Body = widgets::box<QTextEdit>(body, QStringLiteral("txt_Body"), {9960, 2000, 5100, 3000});
    txt_Body->setAcceptRichText(false);
    Command1 = widgets::button(body, QStringLiteral("Command1"), QStringLiteral("SEND SMS &TO ALL STUDENTS"),
                               {9960, 5120, 5100, 450});
    widgets::label(body, QStringLiteral("lbl_Counter"), QStringLiteral("Counter :"), Qt::AlignLeft | Qt::AlignVCenter,
                   {9960, 5760, 1100, 330});
    txt_Range = widgets::box(body, QStringLiteral("txt_Range"), {11100, 5740, 1200, 360});
    txt_Range->setMaxLength(6);
    widgets::installKeyFilter(txt_Range, widgets::KeyFilter::Number);
    Cmd_InsertSMS = widgets::button(body, QStringLiteral("Cmd_InsertSMS"), QStringLiteral("&Insert SMS"),
                                    {12460, 5700, 2600, 420});
    cmd_Send = widgets::button(body, QStringLiteral("cmd_Send"), QStringLiteral("&Send SMS"), {9960, 7560, 2500, 480});
    cmd_Close = widgets::button(body, QStringLiteral("cmd_Close"), QStringLiteral("&Close"), {12560, 7560, 2500, 480});

    stb_Message = new widgets::StatusBar(this);
    stb_Message->setObjectName(QStringLiteral("stb_Message"));
    // Five panels: folder totals in the first, the counter in the next three, progress in the
    // last. The first four take 3800 plus three times 2300, or 10700 twips, and the last gets what
    // remains of the bar.
    stb_Message->addPanel(widgets::StatusBar::Panel::Text, QString(), widgets::twips(3800));
    for (int i = 0; i < 3; ++i)
        stb_Message->addPanel(widgets::StatusBar::Panel::Text, QString(), widgets::twips(2300));
    stb_Message->addPanel();
    layout->addWidget(stb_Message);
    setFixedSize(widgets::twips(15195), widgets::twips(8925));

    connect(Cmd_Connect, &QPushButton::clicked, this, &frm_SMSComposer::OpenModemPort);
    connect(TV, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { selectNode(item); });
    connect(Grid, &QTableWidget::cellClicked, this, &frm_SMSComposer::gridClicked);
    // Both boxes listen to clicks, not to every change of state, so ResetComposer can set them
    // from the stored settings without writing those settings back.
    connect(Chk_DirectSend, &QCheckBox::clicked, this,
            [this](bool on) { writeCheckSetting(QStringLiteral("DSM"), on); });
    connect(Chk_DisplayGrid, &QCheckBox::clicked, this,
            [this](bool on) { writeCheckSetting(QStringLiteral("DSG"), on); });
    connect(txt_Body, &QTextEdit::textChanged, this, &frm_SMSComposer::updateCounter);
    txt_Range->installEventFilter(this);
    connect(Cmd_InsertSMS, &QPushButton::clicked, this, &frm_SMSComposer::insertSeries);
    connect(cmd_Send, &QPushButton::clicked, this, &frm_SMSComposer::SendDirectSms);
    connect(Command1, &QPushButton::clicked, this, &frm_SMSComposer::sendToAllStudents);
    connect(Cmd_ResendFailed, &QPushButton::clicked, this, &frm_SMSComposer::resendFailed);
    connect(Cmd_Delete, &QPushButton::clicked, this, &frm_SMSComposer::deleteAllSmsData);
    connect(cmd_Close, &QPushButton::clicked, this, &QWidget::close);
}

void frm_SMSComposer::formLoad()
{
    shell::CenterForm(this);
    SetupSmsGrid();
}

void frm_SMSComposer::formActivate()
{
    if (m_activated)
        return;
    // Set before the work starts, because filling the tree can open the port, which processes
    // events; another activation arriving then must not start the same work again.
    m_activated = true;
    try {
        // The order matters: the number lists pick a first sender, and the tree then replaces it
        // with the SIM of the first port. An error in one step skips the steps after it.
        ResetComposer();
        FillNumberLists();
        FillPortTree();
    } catch (const std::exception &e) {
        shell::ShowErrorMessage(e);
    }
    QCoreApplication::processEvents();
}

void frm_SMSComposer::closeEvent(QCloseEvent *e)
{
    // The port is given back before the form handles the close.
    m_gateway.closePort();
    shell::Form::closeEvent(e);
}

bool frm_SMSComposer::eventFilter(QObject *o, QEvent *e)
{
    if (o == txt_Range && e->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txt_Range, &QLineEdit::selectAll);
    return shell::Form::eventFilter(o, e);
}

void frm_SMSComposer::SetupSmsGrid()
{
    // The message text has to stay in column 3, where listFolder writes it and gridClicked reads
    // it.
    shell::SetupGridColumns(Grid, {QStringLiteral("S.No"), 600, widgets::TextGrid::CenterCenter,
                                   QStringLiteral("To No"), 1400, widgets::TextGrid::CenterCenter,
                                   QStringLiteral("Date & Time"), 2000, widgets::TextGrid::CenterCenter,
                                   QStringLiteral("SMS Text"), 4800, widgets::TextGrid::LeftCenter});
    Grid->setHeaderHeight(qRound(Grid->HeaderHeight() * 1.4));
    Grid->setWordWrap(true);
    Grid->clearRows();
}

void frm_SMSComposer::ResetComposer()
{
    // Only a stored "1" checks the box; a missing setting counts as "0".
    Chk_DirectSend->setChecked(settings::getSetting(kSettingsSection, QStringLiteral("DSM"), QStringLiteral("0"))
                               == u'1');
    Chk_DisplayGrid->setChecked(settings::getSetting(kSettingsSection, QStringLiteral("DSG"), QStringLiteral("0"))
                                == u'1');
    // Clearing a text that was not empty triggers updateCounter, so the panels are written
    // afterwards. They show the state of an empty message: one SMS with 160 characters left.
    txt_Body->clear();
    stb_Message->setPanelText(2, QStringLiteral(" Character: 0"));
    stb_Message->setPanelText(3, QStringLiteral(" SMS: 1 "));
    stb_Message->setPanelText(4, QStringLiteral(" Characters Left: 160 "));
}

void frm_SMSComposer::writeCheckSetting(const QString &key, bool on)
{
    settings::saveSetting(kSettingsSection, key, on ? QStringLiteral("1") : QStringLiteral("0"));
}

void frm_SMSComposer::FillNumberLists()
{
    // The filter is plain text a number must contain; empty lets all through.
    const QString filter = mobileNumberFilter();
    // Loads one list with the numbers that pass the filter, each serving as both its text and its
    // value. The first one becomes the choice; if none passes, the box is emptied, so no earlier
    // number stays behind.
    auto fill = [&](widgets::DataCombo *combo, const QString &sql) {
        db::Recordset rs = gConnection.query(sql);
        QStringList numbers;
        for (; !rs.eof(); rs.moveNext()) {
            const QString n = rs.text(QStringLiteral("Number"));
            if (n.contains(filter))
                numbers << n;
        }
        QVariantList values;
        for (const QString &n : numbers)
            values << n;
        combo->setRows(numbers, values);
        if (!numbers.isEmpty())
            combo->setBoundValue(numbers.first());
        else
            combo->setEditText(QString());
    };
    // Senders come from rows marked as SMS, while recipients come from every row of the table.
    fill(dbc_From, QStringLiteral("SELECT DISTINCT FromNo AS Number FROM ComRecords WHERE IsSMS = 1 ORDER BY FromNo"));
    fill(dbc_To, QStringLiteral("SELECT DISTINCT ToNo AS Number FROM ComRecords ORDER BY ToNo"));
}

void frm_SMSComposer::FillPortTree()
{
    // This deletes every node, so pointers to tree items must not be kept across a refill.
    TV->clear();
    auto *root = new QTreeWidgetItem(TV, {QStringLiteral("MODEM PORTS")});
    root->setData(0, kKeyRole, QStringLiteral("OnPorts"));
    root->setForeground(0, QColor(Qt::red));
    QFont bold = root->font(0);
    bold.setBold(true);
    root->setFont(0, bold);

    db::Recordset rs = gConnection.query(
        QStringLiteral("SELECT PortID, PortName, SimNo, ComNo, AutoStartonStartup FROM Ports"));
    QTreeWidgetItem *first = nullptr;
    for (; !rs.eof(); rs.moveNext()) {
        const QString sim = rs.text(QStringLiteral("SimNo"));
        // The plain key goes to the first port with a SIM; a later one gets its PortID added. Two
        // ports with SIM "0300", the second with PortID 5, become "00:0300" and "00:0300#5".
        QString key = QStringLiteral("00:") + sim;
        // Two ports with one SIM number are still two nodes.
        if (node(key))
            key += QStringLiteral("#%1").arg(rs.integer(QStringLiteral("PortID")));
        auto *n = new QTreeWidgetItem(root, {sim + QStringLiteral(" (OFF)")});
        n->setData(0, kKeyRole, key);
        n->setFont(0, bold);
        if (first)
            continue;
        // Only the first row sets the window's port, sender and shared SIM number. All of them are
        // assigned before OpenModemPort, because the handler that marks the port as on looks its
        // node up by that SIM.
        first = n;
        m_portNumber = rs.text(QStringLiteral("ComNo"));
        core::gSimNo = sim;
        dbc_From->setEditText(core::gSimNo);
        txt_PortNo->setText(m_portNumber);
        if (rs.integer(QStringLiteral("AutoStartonStartup")) != 0)
            OpenModemPort();
    }
    // With no port the window has no folders.
    if (first)
        for (const char *code : kFolderCodes) {
            // The result of folderOfCode is used without a test, so every code in kFolderCodes
            // must be one it knows.
            auto *n = new QTreeWidgetItem(first, {folderName(*folderOfCode(QLatin1String(code)))});
            // Folders hang under the first port only, and their keys carry its SIM, which
            // selectNode takes apart again.
            n->setData(0, kKeyRole, QLatin1String(code) + u':' + core::gSimNo);
        }
    TV->expandAll();
}

// Walks the whole tree and compares complete keys. Callers have to expect null: a key may be new,
// or the tree not filled yet.
QTreeWidgetItem *frm_SMSComposer::node(const QString &key) const
{
    for (QTreeWidgetItemIterator it(TV); *it; ++it)
        if ((*it)->data(0, kKeyRole).toString() == key)
            return *it;
    return nullptr;
}

void frm_SMSComposer::OpenModemPort()
{
    // The number from the Ports table goes first; the box is read when there is none, and its text
    // is then kept.
    if (m_portNumber.isEmpty())
        m_portNumber = txt_PortNo->text();
    m_gateway.openPort(m_portNumber);
    // Lets signals already waiting, and the repaint they cause, through before the caller goes on.
    QCoreApplication::processEvents();
}

// Recognises a folder by the first four characters of its label, which stay the same when
// listFolder adds a count behind the name. A null item yields an empty text and takes the same
// path as a port or the root.
void frm_SMSComposer::selectNode(QTreeWidgetItem *item)
{
    TV->setCurrentItem(item);
    const QString text = item ? item->text(0).left(4) : QString();
    if (text == QLatin1String("In B") || text == QLatin1String("Out ") || text == QLatin1String("Sent")
        || text == QLatin1String("Fail")) {
        const QString key = item->data(0, kKeyRole).toString();
        // Splits the key at fixed places: "12:0300" gives code "12" and SIM "0300".
        m_folderCode = key.left(2).trimmed();
        m_folderSim = key.mid(3).trimmed();
        // A SIM that is not a number keeps its folder selected but lists nothing.
        if (simIsNumber(m_folderSim))
            ShowSmsFolder();
        return;
    }
    // Forgetting the folder makes later calls of ShowSmsFolder do nothing, so queueing or
    // resending cannot bring the grid back for a node that has no messages.
    m_folderCode.clear();
    m_folderSim.clear();
    Grid->setVisible(false);
    Grid->clearRows();
}

// Also called after messages are queued, reset or deleted, to refresh whichever folder is open.
void frm_SMSComposer::ShowSmsFolder()
{
    if (m_folderCode.isEmpty())
        return;
    if (m_folderCode == QLatin1String("11")) {
        // The modem's messages first, then the folder.
        const QString code = m_folderCode;
        // The reading may finish later, so the code is copied and compared when it does. If the
        // user has opened another folder meanwhile, this answer is dropped instead of overwriting
        // that folder's list.
        m_gateway.readInbox([this, code] {
            if (m_folderCode == code)
                listFolder();
        });
        return;
    }
    listFolder();
}

void frm_SMSComposer::listFolder()
{
    // A code that stands for no folder ends here, before the grid is touched.
    const std::optional<FolderKind> kind = folderOfCode(m_folderCode);
    if (!kind)
        return;
    QTreeWidgetItem *folder = node(m_folderCode + u':' + m_folderSim);
    const QDate today = wallclock::today();
    Grid->clearRows();
    Grid->setVisible(true);
    QCoreApplication::processEvents();
    try {
        int count = 0;
        // With the box checked the messages themselves are read, up to folderLimit, and the count
        // is the number of rows listed. Unchecked, a single count query is enough and the grid
        // stays empty, which spares loading the texts.
        if (Chk_DisplayGrid->isChecked()) {
            const FolderQuery q = folderRows(*kind, m_folderSim, today, folderLimit(*kind));
            db::Recordset rs = gConnection.query(q.sql, q.params);
            count = rs.recordCount();
            // One row more than the records, for the header. The loop counts from 0, so the first
            // message goes to row 1 and is numbered 1.
            Grid->setRows(count + 1);
            for (int r = 0; !rs.eof(); rs.moveNext(), ++r) {
                Grid->setTextMatrix(r + 1, 0, QString::number(r + 1));
                Grid->setTextMatrix(r + 1, 1, rs.text(QStringLiteral("SourceNo")));
                Grid->setTextMatrix(r + 1, 2, gridTime(rs.dateTime(QStringLiteral("ShownTime"))));
                Grid->setTextMatrix(r + 1, 3, rs.text(QStringLiteral("Body")));
            }
        } else {
            const FolderQuery q = folderCount(*kind, m_folderSim, today);
            count = gConnection.scalar(q.sql, q.params).toInt();
        }
        // A count of 12 puts "(12)" behind the folder's name; an empty folder shows the name
        // alone.
        if (folder)
            folder->setText(0, count == 0 ? folderName(*kind)
                                          : QStringLiteral("%1 (%2)").arg(folderName(*kind)).arg(count));
        // The panel is emptied first and stays so when the folder belongs to another SIM than the
        // current one. The text added below is read from the node after its label was updated, so
        // it includes the new count.
        stb_Message->setPanelText(1, QString());
        QCoreApplication::processEvents();
        if (m_folderSim == core::gSimNo && TV->currentItem())
            stb_Message->setPanelText(1, QStringLiteral("Total SMS in ===> ") + TV->currentItem()->text(0));
        QCoreApplication::processEvents();
    } catch (const std::exception &e) {
        shell::ShowErrorMessage(e);
    }
}

// The click counts rows without the header and TextMatrix counts with it, hence the 1 added: a
// click on the first message arrives as row 0 and reads row 1. Only the text column sets a
// tooltip, since a long message may not fit its cell.
void frm_SMSComposer::gridClicked(int row, int col)
{
    if (Grid->Rows() > 1 && col == 3)
        Grid->setToolTip(Grid->TextMatrix(row + 1, 3));
}

// Turns each line feed into a carriage return and line feed. The counter works on this text too,
// so one line break counts as two characters.
QString frm_SMSComposer::bodyText() const
{
    QString t = txt_Body->toPlainText();
    t.replace(u'\n', QLatin1String("\r\n"));
    return t;
}

// Runs on every change of the text, including those made by code, and derives all three counter
// panels from one result so that they agree.
void frm_SMSComposer::updateCounter()
{
    const CounterTexts c = counterTexts(bodyText());
    stb_Message->setPanelText(2, c.characters);
    stb_Message->setPanelText(3, c.messages);
    stb_Message->setPanelText(4, c.left);
    stb_Message->setPanelText(5, QStringLiteral(" Creating SMS Body"));
}

void frm_SMSComposer::showModemOutput(const QString &text)
{
    // What the box shows; the dialogues read the modem's answers themselves.
    QString all = txt_Buffer_1st->toPlainText() + text;
    SetVerticalScrollPos(txt_Buffer_1st, double(all.size()));
    // Keeps the box from growing without end: above 300 characters the oldest 75 go, so 301 become
    // 226. One cut is made per call, so a large block of 500 still leaves 425.
    if (all.size() > 300)
        all = all.mid(75);
    txt_Buffer_1st->setPlainText(all);
    // Replacing the whole text moves the view to the top, so it is brought back to the newest
    // output.
    SetVerticalScrollPos(txt_Buffer_1st, double(all.size()));
}

void frm_SMSComposer::appendToBox(const QString &text)
{
    // Adds the text without the cut that showModemOutput makes.
    txt_Buffer_1st->setPlainText(txt_Buffer_1st->toPlainText() + text);
    SetVerticalScrollPos(txt_Buffer_1st, double(txt_Buffer_1st->toPlainText().size()));
}

// The position is a character offset, turned into a share of the scroll range: offset 100 in a
// text of 200 with a maximum of 80 scrolls to 40. A length of at least 1 avoids dividing by zero
// for an empty box, and the share is limited to 0 to 1 because a caller may pass an offset beyond
// the text shown.
void frm_SMSComposer::SetVerticalScrollPos(QTextEdit *box, double position)
{
    QScrollBar *bar = box->verticalScrollBar();
    const int length = qMax(1, int(box->toPlainText().size()));
    bar->setValue(int(bar->maximum() * qBound(0.0, position / length, 1.0)));
}

// Answers in the scroll bar's own units, not in characters, so the result is not a position for
// SetVerticalScrollPos.
double frm_SMSComposer::GetVerticalScrollPos(QTextEdit *box) const { return box->verticalScrollBar()->value(); }

// Shared by the direct, series and all-students actions. It names the first missing field, in the
// order recipient, sender, text, and puts the focus there.
bool frm_SMSComposer::CheckSmsInput()
{
    auto refuse = [](const QString &text, QWidget *focus) {
        widgets::msgBox(text, widgets::Buttons::Ok, widgets::Icon::Information);
        focus->setFocus();
        return false;
    };
    if (dbc_To->currentText().trimmed().isEmpty())
        return refuse(QStringLiteral(" Please Enter The Body To Number "), dbc_To);
    if (dbc_From->currentText().trimmed().isEmpty())
        return refuse(QStringLiteral(" Please Enter The Body From Number "), dbc_From);
    if (bodyText().trimmed().isEmpty())
        return refuse(QStringLiteral(" Please Enter The SMS Body "), txt_Body);
    return true;
}

void frm_SMSComposer::SendDirectSms()
{
    // A send ends in a callback, so this flag, and not the disabled button alone, keeps a second
    // one from starting before the first has answered.
    if (m_sending)
        return;
    if (!m_gateway.isPortOpen()) {
        widgets::msgBox(QStringLiteral("Modem Port 3 is not Opened... Plz check ur device..."), widgets::Buttons::Ok,
                        widgets::Icon::Information);
        return;
    }
    if (!CheckSmsInput())
        return;
    // The modem gets the cleaned number and the trimmed text. An empty problem means the value is
    // accepted, and the body is examined only once the number has passed, so one reason is shown
    // at a time.
    const QString number = cleanNumber(dbc_To->currentText());
    const QString body = bodyText().trimmed();
    QString problem = numberProblem(number);
    if (problem.isEmpty())
        problem = bodyProblem(body);
    if (!problem.isEmpty()) {
        widgets::msgBox(problem + QStringLiteral("\r\nThe message was not sent."), widgets::Buttons::Ok,
                        widgets::Icon::Information);
        return;
    }
    stb_Message->setPanelText(5, QStringLiteral(" please wait while sending sms..........."));
    m_sending = true;
    cmd_Send->setEnabled(false);
    // Copied before sending, because the fields stay editable while the modem works and the record
    // must match what was sent.
    const QString from = dbc_From->currentText(), to = dbc_To->currentText();
    m_gateway.sendDirect(number, body, [this, from, to, body](const Gateway::DirectResult &r) {
        // Released first, on success and failure alike, so that no later return can leave the
        // button disabled.
        m_sending = false;
        cmd_Send->setEnabled(true);
        if (r.sent)
            stb_Message->setPanelText(5, QStringLiteral(" sms has been sent successfully..........."));
        // Called whatever the result, and before the warning box, which would hold it up until the
        // user answers.
        m_gateway.startSender();
        if (!r.sent)
            widgets::msgBox(QStringLiteral("The message was not sent: ") + r.reason, widgets::Buttons::Ok,
                            widgets::Icon::Warning);
        // With the box checked, the message is neither recorded nor cleared from the window.
        // Unchecked, a failed send is recorded too, with its result, and the window is then reset.
        // If recording fails, the text stays so that it is not lost.
        if (Chk_DirectSend->isChecked())
            return;
        try {
            m_gateway.recordDirect(from, to, body, r.sent);
        } catch (const std::exception &e) {
            shell::ShowErrorMessage(e);
            return;
        }
        ResetComposer();
        QCoreApplication::processEvents();
    });
}

void frm_SMSComposer::insertSeries()
{
    if (!CheckSmsInput())
        return;
    const money::Money range = numericValue(txt_Range->text());
    // A range of zero or less yields no series, so it is refused and the focus goes to the counter
    // field.
    if (range <= money::Money()) {
        widgets::msgBox(QStringLiteral("Series Range is missing...."), widgets::Buttons::Ok,
                        widgets::Icon::Information);
        if (txt_Range->isEnabled())
            txt_Range->setFocus();
        return;
    }
    const QStringList numbers = seriesNumbers(dbc_To->currentText(), range);
    // The function refers to the local list, so it has to be called before this method returns.
    // The open folder is listed again only when queueing reports success.
    if (queueForWindow(
            this, [&] { return numbers; }, bodyText(), kSavedInDatabase))
        ShowSmsFolder();
}

void frm_SMSComposer::sendToAllStudents()
{
    if (!CheckSmsInput())
        return;
    if (widgets::msgBox(QStringLiteral("Are you sure want to send this sms to all students"), widgets::Buttons::YesNo,
                        widgets::Icon::Question)
        != widgets::Answer::Yes)
        return;
    // The table is not part of every database, so its presence is checked after the confirmation
    // and before the query that needs it. The name is compared in capitals.
    if (!gConnection.tableNames().contains(QStringLiteral("STUDENTSINFO"))) {
        widgets::msgBox(QStringLiteral("This database has no StudentsInfo table: no message was queued."),
                        widgets::Buttons::Ok, widgets::Icon::Information);
        return;
    }
    // Takes only numbers of exactly 11 characters once trailing blanks are removed: eleven digits
    // followed by two blanks pass, ten digits do not.
    queueForWindow(
        this,
        [] { return cellNumbers(QStringLiteral("SELECT CellNo FROM StudentsInfo WHERE LENGTH(RTRIM(CellNo)) = 11")); },
        bodyText(), kSavedInDatabase);
}

void frm_SMSComposer::resendFailed()
{
    if (widgets::msgBox(QStringLiteral("Are you sure want to resend failed sms "), widgets::Buttons::YesNo,
                        widgets::Icon::Question)
        != widgets::Answer::Yes)
        return;
    // Read once, so both ends of the period below rest on the same day even if midnight passes in
    // between.
    const QDate today = wallclock::today();
    try {
        // Nothing is sent here; the failure mark and its reason are cleared so that the rows no
        // longer count as failed. The period runs from midnight two days ago to the midnight that
        // ends today: on the 10th, from the start of the 8th to the start of the 11th. Rows whose
        // number is not 11 characters long keep their mark.
        db::runInTransaction(gConnection, [&] {
            gConnection.execute(
                QStringLiteral(
                    "UPDATE ComRecords SET IsFailed = 0, FailReason = NULL WHERE ComTime BETWEEN :d0 AND :d1 "
                    "AND IsSMS = 1 AND IsFailed = 1 AND LENGTH(RTRIM(ToNo)) = 11"),
                {{"d0", QDateTime(today.addDays(-2), QTime(0, 0))}, {"d1", QDateTime(today.addDays(1), QTime(0, 0))}});
        });
    } catch (const std::exception &e) {
        shell::ShowErrorMessage(e);
        return;
    }
    // The folder is listed again before the message box, so the user sees the new state behind it.
    ShowSmsFolder();
    widgets::msgBox(QStringLiteral("Your Failed SMS status has been changed in Database..."), widgets::Buttons::Ok,
                    widgets::Icon::Information);
}

void frm_SMSComposer::deleteAllSmsData()
{
    if (widgets::msgBox(QStringLiteral("Are you sure want to delete all sms data..."), widgets::Buttons::YesNo,
                        widgets::Icon::Question)
        != widgets::Answer::Yes)
        return;
    try {
        // Empties the whole table, whatever folder or SIM is selected, and with it the source of
        // the number lists. Running in a transaction means a failure leaves the messages as they
        // were.
        db::runInTransaction(gConnection, [] { db::dialect::emptyTable(gConnection, QStringLiteral("ComRecords")); });
    } catch (const std::exception &e) {
        shell::ShowErrorMessage(e);
        return;
    }
    ShowSmsFolder();
    widgets::msgBox(QStringLiteral("All SMS Data has been deleted..."), widgets::Buttons::Ok,
                    widgets::Icon::Information);
}

} // namespace sms
