// The barcode sticker window: label lines collected up to a sheet's size
// and printed (or previewed) on the sheet's layout.
#pragma once

#include "items/barcodesheet.h"
#include "shell/form.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
namespace widgets {
class DataCombo;
class StatusBar;
class TextGrid;
} // namespace widgets

namespace items {

class frm_BarCodePrint : public shell::Form {
    Q_OBJECT
public:
    explicit frm_BarCodePrint(QWidget *parent = nullptr);

    widgets::DataCombo *dbc_Group, *dbc_Item;
    QComboBox *Cbo_Sheet;
    QLineEdit *txt_Total, *txt_Code, *txt_QtyUsed;
    QCheckBox *Chk_Company, *chk_AutoPrint;
    QPushButton *cmd_Print, *cmd_AddEntry, *cmd_ClearEntry;
    widgets::TextGrid *Grid;
    widgets::StatusBar *stb_Message;

    // Refills the item list with the chosen group's active items.
    void PopulateItems();
    // The grid's lines.
    QList<LabelLine> lines() const;

protected:
    void formLoad() override;
    void formActivate() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void codeTyped(const QString &text);
    void itemChosen();
    void showItem(const QString &where, const QVariant &value);
    void clearEntry();
    void addEntry();
    void takeLineBack();
    void printSheet();
    void updateTotal();
    int sheet() const;
    void focusCode();

    bool m_loaded = false;
};

} // namespace items
