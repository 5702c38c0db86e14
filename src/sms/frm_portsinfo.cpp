/*
 * Supplies the Ports table's statements, fields and checks to the shared master form, which calls
 * the overrides while browsing, editing and saving. Insert and update take their parameters from
 * one method, so a new field has to be added there and in both statements. The port number is free
 * text with suggestions that can be refreshed from the machine, while the baud rate must be one of
 * a fixed list whose positions match the box.
 */
#include "sms/frm_portsinfo.h"

#include "platform/db/connection.h"
#include "platform/modem/comports.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/textgrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace sms {

using db::gConnection;

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. kDefaultRate is a position in this list: counting from 0, entry 5 is 9600. Adding a rate
// before it means changing the constant too.
const QStringList &frm_PortsInfo::baudRates()
{
    static const QStringList rates{QStringLiteral("110"),    QStringLiteral("300"),    QStringLiteral("1200"),
                                   QStringLiteral("2400"),   QStringLiteral("4800"),   QStringLiteral("9600"),
                                   QStringLiteral("19200"),  QStringLiteral("38400"),  QStringLiteral("57600"),
                                   QStringLiteral("115200"), QStringLiteral("230400"), QStringLiteral("460800"),
                                   QStringLiteral("921600")};
    return rates;
}

frm_PortsInfo::frm_PortsInfo(QWidget *parent)
    : SettingsMasterForm({QStringLiteral("Ports"),
                          QStringLiteral("PortID"),
                          QStringLiteral(" Ports Information"),
                          QStringLiteral("Ports Information"),
                          {QStringLiteral("ID"), 0, 1, QStringLiteral("Port Name"), 2000, 1, QStringLiteral("Com No"),
                           1200, 1, QStringLiteral("Sim No"), 1400, 1},
                          QSize(12000, 5400)},
                         parent)
{
    setObjectName(QStringLiteral("frm_PortsInfo"));
    QFrame *area = fieldsArea();
    auto name = widgets::labelledBox(area, QStringLiteral("txt_PortName"), QStringLiteral("Port Name :"));
    auto port = widgets::labelledBox<QComboBox>(area, QStringLiteral("Cmb_PortNo"), QStringLiteral("Com No :"));
    auto sim = widgets::labelledBox(area, QStringLiteral("txt_SimNo"), QStringLiteral("Sim No :"));
    auto rate = widgets::labelledBox<QComboBox>(area, QStringLiteral("Cbo_BuadRate"), QStringLiteral("Buad Rate :"));
    txt_PortName = name.box;
    Cmb_PortNo = port.box;
    txt_SimNo = sim.box;
    Cbo_BuadRate = rate.box;
    txt_PortName->setMaxLength(50);
    txt_SimNo->setMaxLength(100);
    // Making the box editable has to come first, because its line edit does not exist until then
    // and the length limit below is set on it. The insert policy keeps typed numbers from being
    // added to the suggestions.
    Cmb_PortNo->setEditable(true);
    Cmb_PortNo->setInsertPolicy(QComboBox::NoInsert);
    Cmb_PortNo->lineEdit()->setMaxLength(10);
    Cmb_PortNo->addItems({QStringLiteral("1"), QStringLiteral("2")});
    Cmd_Refresh = widgets::button(area, QStringLiteral("Cmd_Refresh"), QStringLiteral("&Refresh"));
    // In a dialog push buttons are auto-default, so Enter in a field could start a probe; this
    // turns that off.
    Cmd_Refresh->setAutoDefault(false);
    Chk_AutoStartPortonStartUp = new QCheckBox(QStringLiteral("Auto Start Port on StartUp"), area);
    Chk_AutoStartPortonStartUp->setObjectName(QStringLiteral("Chk_AutoStartPortonStartUp"));
    Chk_AutoStartPortonStartUp->setLayoutDirection(Qt::RightToLeft); // the caption left of the box

    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(widgets::twips(240), widgets::twips(300), widgets::twips(240), widgets::twips(240));
    grid->setVerticalSpacing(widgets::twips(200));
    grid->addWidget(name.label, 0, 0);
    // The name and the SIM number span two columns, because the port row needs the second one for
    // the refresh button.
    grid->addWidget(txt_PortName, 0, 1, 1, 2);
    grid->addWidget(port.label, 1, 0);
    grid->addWidget(Cmb_PortNo, 1, 1);
    grid->addWidget(Cmd_Refresh, 1, 2);
    grid->addWidget(sim.label, 2, 0);
    grid->addWidget(txt_SimNo, 2, 1, 1, 2);
    grid->addWidget(rate.label, 3, 0);
    grid->addWidget(Cbo_BuadRate, 3, 1);
    grid->addWidget(Chk_AutoStartPortonStartUp, 4, 1, Qt::AlignLeft);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);
    txt_PortName->setMinimumWidth(widgets::twips(3000));

    addEntryField(txt_PortName);
    addEntryField(Cmb_PortNo, false);
    addEntryField(Cmd_Refresh, false);
    addEntryField(txt_SimNo);
    addEntryField(Cbo_BuadRate, false);
    addEntryField(Chk_AutoStartPortonStartUp);
    setFirstField(txt_PortName);
    selectAllOnFocus(txt_PortName);
    selectAllOnFocus(txt_SimNo);
    // Esc probes the ports again while they can be chosen, and does nothing
    // while browsing.
    setCancelButton(Cmd_Refresh);
    QWidget *order[] = {txt_PortName, Cmb_PortNo, Cmd_Refresh, txt_SimNo, Cbo_BuadRate, Chk_AutoStartPortonStartUp,
                        cmd_New,      cmd_Edit,   cmd_Delete,  cmd_Close, Grid};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    connect(Cmd_Refresh, &QPushButton::clicked, this, [this] { guarded([this] { refreshPorts(); }); });
}

QString frm_PortsInfo::BuildNavigationSql(db::Params &)
{
    // Fetches every column ShowFields reads, including the rate and the start option that the list
    // query leaves out.
    return QStringLiteral("SELECT PortID, PortName,  ComNo, SimNo, AutoStartonStartup, BuadRate  From Ports");
}

QString frm_PortsInfo::listSql(db::Params &)
{
    // The column order follows the headings given to the base form, with the key under the
    // zero-width ID heading.
    return QStringLiteral("SELECT     PortID, PortName, ComNo, SimNo From Ports");
}

void frm_PortsInfo::fillLists()
{
    Cbo_BuadRate->clear();
    // The box must hold exactly this list in this order, since ShowFields looks a rate up in
    // baudRates and uses the position as the box's index.
    Cbo_BuadRate->addItems(baudRates());
    Cbo_BuadRate->setCurrentIndex(kDefaultRate);
}

void frm_PortsInfo::ShowFields(const db::Recordset &row)
{
    txt_PortName->setText(row.text(QStringLiteral("PortName")));
    const QVariant com = row.value(QStringLiteral("ComNo"));
    // Set as text rather than as a choice, because a saved port need not be among the suggestions.
    // A missing number shows as 0.
    Cmb_PortNo->setEditText(com.isNull() ? QStringLiteral("0") : com.toString());
    txt_SimNo->setText(row.text(QStringLiteral("SimNo")));
    // The stored number is looked up by its text: 115200 is found at position 9. A missing rate
    // falls back to the default position.
    const QVariant rate = row.value(QStringLiteral("BuadRate"));
    // A rate the list does not hold leaves it without a choice.
    Cbo_BuadRate->setCurrentIndex(rate.isNull() ? kDefaultRate
                                                : baudRates().indexOf(QString::number(rate.toLongLong())));
    Chk_AutoStartPortonStartUp->setChecked(row.integer(QStringLiteral("AutoStartonStartup")) != 0);
}

// The base runs first, so the choices made below are the ones that remain. They apply in state 2
// alone; in other states the port and rate stay as the base left them.
void frm_PortsInfo::SetEntryState(int state)
{
    SettingsMasterForm::SetEntryState(state);
    if (state != 2)
        return;
    // An empty list has no first port to choose, so the text is left as it is.
    if (Cmb_PortNo->count() > 0)
        Cmb_PortNo->setCurrentIndex(0);
    Cbo_BuadRate->setCurrentIndex(kDefaultRate);
}

// Asks which ports are present without opening any of them.
void frm_PortsInfo::refreshPorts()
{
    // Both the suggestions and the typed text go before the probe. If no port is found the box
    // stays empty, and ValidateRecord then asks for a number.
    Cmb_PortNo->clear();
    Cmb_PortNo->setEditText(QString());
    for (int n : modem::presentPorts())
        Cmb_PortNo->addItem(QString::number(n));
    if (Cmb_PortNo->count() > 0)
        Cmb_PortNo->setCurrentIndex(0);
}

// Checks the fields from top to bottom and stops at the first refusal. The rate can be without a
// choice when the stored one is not in the list, so such a record needs a new rate before it can
// be saved.
bool frm_PortsInfo::ValidateRecord()
{
    if (entered(txt_PortName).isEmpty())
        return refuseUntitled(QStringLiteral(" Please Enter The Port Name "), txt_PortName);
    if (entered(Cmb_PortNo->lineEdit()).isEmpty())
        return refuseUntitled(QStringLiteral(" Please Enter The Com No "), Cmb_PortNo);
    if (entered(txt_SimNo).isEmpty())
        return refuseUntitled(QStringLiteral(" Please Enter The Sim No "), txt_SimNo);
    if (Cbo_BuadRate->currentIndex() < 0)
        return refuseUntitled(QStringLiteral(" Please Select A Valid Buad Rate "), Cbo_BuadRate);
    return true;
}

// The names here are the placeholders of both statements. The rate is turned from the box's text
// into a number and the check box into 1 or 0, while the port number stays text.
db::Params frm_PortsInfo::values() const
{
    return {{"name", entered(txt_PortName)},
            {"com", entered(Cmb_PortNo->lineEdit())},
            {"sim", entered(txt_SimNo)},
            {"rate", Cbo_BuadRate->currentText().toLongLong()},
            {"auto", Chk_AutoStartPortonStartUp->isChecked() ? 1 : 0}};
}

qint64 frm_PortsInfo::insertStatements()
{
    return gConnection.insertReturning(
        QStringLiteral("INSERT INTO Ports (PortName, ComNo, SimNo, BuadRate, AutoStartonStartup) "
                       "VALUES (:name, :com, :sim, :rate, :auto) RETURNING PortID"),
        values());
}

qint64 frm_PortsInfo::updateStatements(qint64 key)
{
    db::Params p = values();
    // The key is added only here, because the insert has no placeholder for it.
    p.insert(QStringLiteral("id"), key);
    gConnection.execute(
        QStringLiteral("UPDATE Ports SET PortName = :name, ComNo = :com, SimNo = :sim, BuadRate = :rate, "
                       "AutoStartonStartup = :auto WHERE PortID = :id"),
        p);
    // Answers the record's key, just as the insert does with the one the database assigned.
    return key;
}

} // namespace sms
