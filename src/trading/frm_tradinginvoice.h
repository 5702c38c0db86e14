// The commission agent's trading invoice window ("TI-"): one supplier's
// consignment sold in parcels to purchasers, settled down to the net sale
// owed to the supplier, and printed as the supplier's bill.
#pragma once

#include "shell/documentform.h"
#include "trading/tradinginvoice.h"

#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
namespace widgets {
class DataCombo;
class TextGrid;
} // namespace widgets

namespace trading {

class frm_TradingInvoice : public shell::DocumentForm {
    Q_OBJECT
public:
    explicit frm_TradingInvoice(QWidget *parent = nullptr);

    QLabel *lbl_Caption;
    QFrame *FraMain, *FraPurchase, *FraTotal, *FraDetail, *Frame1, *Frame3;
    // Header.
    QLineEdit *txt_VehicleNo, *txt_StoreRent, *txt_SupplierCode, *txt_Remarks;
    widgets::DataCombo *dbc_Store, *dbc_Supplier;
    // Parcel entry line.
    QLineEdit *txt_PurchCode, *txt_ProductCode, *txt_LotNo, *txt_Qty, *txt_Rate, *txt_Amount, *txt_ComPercentPurchase,
        *txt_ComAmountPurchase, *txt_TotalAmountLine;
    widgets::DataCombo *dbc_Purchaser, *dbc_Product;
    QPushButton *cmd_AddEntry, *cmd_ClearEntry;
    // Settlement.
    QLineEdit *txt_ComPercent, *txt_ComAmount, *txt_LabourOP, *txt_LabourOPAmount, *txt_Labour, *txt_NetLabour,
        *txt_Freight, *txt_Munshiana, *txt_Cash, *txt_OtherExp, *txt_GrossSale, *txt_TotalExp, *txt_NetSale;
    // Parcels and their totals.
    widgets::TextGrid *Grid;
    QLineEdit *txt_NetQty, *txt_NetAmount, *txt_NetComission, *txt_NetTotalAmount;
    QComboBox *cbo_PrintStyle;

    const QList<Parcel> &parcels() const { return m_parcels; }
    // What Save would store, read from the window.
    TradingInvoice invoice() const;

    void AddEntry();
    void ClearEntryLine();
    void TakeBackParcel(int row);
    void ComputeTradingLine();
    void ComputeTradingSettlement();
    void RecalculateTradingTotals();

protected:
    void fillLists() override;
    NavigationSql buildNavigationSql() override;
    void setEntryState(int state) override;
    void showDocument() override;
    void newRecordStarted(qint64 serial) override;
    void editStarted() override;
    void layoutGrid() override;
    bool validate() override;
    std::vector<const qint64 *> postingAccounts() const override;
    qint64 saveNewRecord() override;
    void updateRecord(qint64 voucherId) override;
    void deleteRecord(qint64 voucherId) override;
    bool deleteRefused(qint64 voucherId) override;
    void printDocument() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // A control placed in a band at twips relative to the band's top.
    struct Placed {
        QWidget *w;
        int x, y, width, height;
    };
    template <typename W>
    W *inBand(std::vector<Placed> &band, W *w, int x, int y, int width, int height);
    QLabel *bandLabel(std::vector<Placed> &band, const QString &text, int x, int y, int width, int height = 240);
    QLineEdit *bandBox(std::vector<Placed> &band, const char *name, int x, int y, int width, int maxLength);
    void placeBand(const std::vector<Placed> &band, int top, bool visible = true);

    void showParcels();
    void showTotals(const ParcelTotals &t);
    Charges charges() const;
    void codeTyped(QLineEdit *code, widgets::DataCombo *list);
    void listChosen(widgets::DataCombo *list, QLineEdit *code);
    void productChosen();
    void codeKey(QLineEdit *code, bool f1);

    std::vector<Placed> m_header, m_entry, m_settlement, m_totals, m_buttons;
    QList<Parcel> m_parcels;
    // A code box is choosing its list: the list does not write it back.
    bool m_typingCode = false;
};

} // namespace trading
