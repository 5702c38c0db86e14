// The supplier and customer windows: each party is a detail ledger account
// under the parent account a setting names, made with its zero opening row
// in one save. Its number is taken again inside the save under the
// numbering lock; a parent setting that names no general account refuses
// New. The customer card keeps, besides, the renter's and two guarantors'
// particulars and is the only one to read the login's rights.
#pragma once

#include "shell/masterrecordform.h"

#include <optional>

class QCheckBox;
class QLineEdit;
namespace widgets {
class DataCombo;
class UrduBox;
} // namespace widgets

namespace parties {

struct PartyKind {
    const char *objectName;
    const char *caption;
    const char *heading;    // "Supplier's Information"
    const char *nameLabel;  // "Supplier Name :"
    const char *listHeader; // "Supplier Name"
    const qint64 *parent;   // &core::gSupplierParentAccount ...
    const char *accountType;
};

extern const PartyKind kSuppliers;
extern const PartyKind kCustomers;

// Why New may not make a party under the setting: it is 0 or names no
// general account. The text names the setting by its configuration label.
std::optional<QString> parentRefusal(const qint64 *setting);

class PartyForm : public shell::MasterRecordForm {
    Q_OBJECT
public:
    QLineEdit *txt_AccountNo, *txt_AccountTitle, *txt_CellNo, *txt_Phone;
    widgets::UrduBox *txt_NameUrdu;
    QCheckBox *chk_Discontinoue;

    qint64 parentAccount() const { return *m_kind.parent; }

protected:
    PartyForm(const PartyKind &kind, shell::MasterSetup setup, QWidget *parent);

    QString BuildNavigationSql(db::Params &params) override;
    QString listSql(db::Params &params) override;
    void ShowFields(const db::Recordset &row) override;
    bool BeforeNew() override;
    qint64 NextCode() override;
    bool ValidateRecord() override;
    bool ValidateUpdatedRecord() override;
    qint64 insertStatements() override;
    qint64 updateStatements(qint64 key) override;
    void deleteStatements(qint64 key) override;
    bool CanDeleteRecord() override;
    bool ReferencesRefuseDelete(qint64 key) override;

    // The window's filter on the parent's accounts (an area), and the
    // columns it writes besides the common ones.
    virtual QString scopeFilter(db::Params &) const { return QString(); }
    struct Value {
        const char *column;
        QVariant value;
    };
    virtual QList<Value> values() const;
    // A title carried by another account of the chart refuses the save.
    bool titleTakenInChart(qint64 other);

    const PartyKind &m_kind;
};

// frm_SupplierInfo and frm_CustomerInfo: the area list filters the parties
// while browsing and gives a party its area while entering.
class AreaPartyForm : public PartyForm {
    Q_OBJECT
public:
    AreaPartyForm(const PartyKind &kind, QWidget *parent = nullptr);
    widgets::DataCombo *dbc_Area;

protected:
    void fillLists() override;
    QString scopeFilter(db::Params &params) const override;
    QList<Value> values() const override;
};

class frm_SupplierInfo : public AreaPartyForm {
    Q_OBJECT
public:
    explicit frm_SupplierInfo(QWidget *parent = nullptr) : AreaPartyForm(kSuppliers, parent) {}
};

class frm_CustomerInfo : public AreaPartyForm {
    Q_OBJECT
public:
    explicit frm_CustomerInfo(QWidget *parent = nullptr) : AreaPartyForm(kCustomers, parent) {}
};

// The customer card with the renter's and the guarantors' particulars.
class frm_CustomerInfoB : public PartyForm {
    Q_OBJECT
public:
    explicit frm_CustomerInfoB(QWidget *parent = nullptr);

    widgets::UrduBox *txt_WaldUrdu, *txt_QOM, *txt_WorkType, *txt_Remarks;
    widgets::UrduBox *txt_ZaminName1, *txt_ZaminWald1, *txt_ZaminQOM1, *txt_ZaminWork1, *txt_ZaminAddress1;
    widgets::UrduBox *txt_ZaminName2, *txt_ZaminWald2, *txt_ZaminQOM2, *txt_ZaminWork2, *txt_ZaminAddress2;

protected:
    void ShowFields(const db::Recordset &row) override;
    bool ValidateNewRecord() override;
    bool ValidateUpdatedRecord() override;
    QList<Value> values() const override;

private:
    struct UrduColumn {
        widgets::UrduBox *box;
        const char *column;
    };
    QList<UrduColumn> m_urdu;
};

} // namespace parties
