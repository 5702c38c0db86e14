/*
 * Reads and writes the name of the default printer in the settings store and lets the user pick
 * one from a list. The dialog stores nothing itself: the caller passes in the installed printers
 * and the current name, and after an accepted dialog reads printer() and saves it with
 * setDefaultPrinterName.
 */
#include "shell/printerchoice.h"

#include "platform/settings/settings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

QString defaultPrinterName()
{
    return settings::getSetting(QStringLiteral("Printing"), QStringLiteral("DefaultPrinter"));
}

void setDefaultPrinterName(const QString &name)
{
    settings::saveSetting(QStringLiteral("Printing"), QStringLiteral("DefaultPrinter"), name);
}

PrinterDialog::PrinterDialog(const QStringList &printers, const QString &current, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CommonDialog1"));
    setWindowTitle(QStringLiteral("Default Printer"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Bills and vouchers printed without a dialog go to:"), this));
    m_printers = new QComboBox(this);
    m_printers->setObjectName(QStringLiteral("cbo_Printer"));
    m_printers->addItems(printers);
    // indexOf gives -1 when the saved printer is not in the list, which clears the selection. The
    // first printer is then preselected, so OK does not return an empty name while there are
    // printers.
    m_printers->setCurrentIndex(int(printers.indexOf(current)));
    if (m_printers->currentIndex() < 0 && !printers.isEmpty())
        m_printers->setCurrentIndex(0);
    layout->addWidget(m_printers);
    auto *bb = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    bb->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmd_OK"));
    bb->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmd_Cancel"));
    // With nothing to choose, OK is disabled and the dialog can only be cancelled, so an empty
    // name cannot replace the stored one.
    if (printers.isEmpty()) {
        auto *none = new QLabel(QStringLiteral("No printer is installed on this workstation; printing without a "
                                               "dialog writes PDF files instead."),
                                this);
        none->setWordWrap(true);
        layout->addWidget(none);
        m_printers->setEnabled(false);
        bb->button(QDialogButtonBox::Ok)->setEnabled(false);
    }
    layout->addWidget(bb);
    connect(bb, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(bb, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setMinimumWidth(360);
}

QString PrinterDialog::printer() const { return m_printers->currentText(); }

} // namespace shell
