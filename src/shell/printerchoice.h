// The printer that printing without a dialog uses: chosen with the Default
// Printer item and kept in the settings store ("Printing"/"DefaultPrinter").
#pragma once

#include <QDialog>

class QComboBox;

namespace shell {

QString defaultPrinterName();
void setDefaultPrinterName(const QString &name);

class PrinterDialog : public QDialog {
    Q_OBJECT
public:
    PrinterDialog(const QStringList &printers, const QString &current, QWidget *parent = nullptr);
    QString printer() const;

private:
    QComboBox *m_printers;
};

} // namespace shell
