// The master windows over a table of coded, named rows: a code the window
// numbers, an English and an Urdu name, a hidden Discontinue flag, and, for
// some, a scope list (an area's region, an item's group) that filters the
// rows and gives a new or edited row its scope. Groups, regions, areas and
// items are this window with their own table and texts. The code shown on
// New is a proposal: the save takes the next code again under the numbering
// lock, so two workstations never store the same one.
#pragma once

#include "shell/masterrecordform.h"

class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
namespace widgets {
class DataCombo;
class UrduBox;
} // namespace widgets

namespace shell {

// The table's columns and the window's texts; all from the program's own
// constants.
struct CodedTable {
    const char *table, *key, *code, *name, *urdu;
    // Groups.Type of the window's rows; -1: the table has no kinds.
    int kind = -1;
    // The next code follows the highest code of every kind.
    bool codeOverAllKinds = false;
    // The scope: its column, the list's rows (key, name) and the list.
    const char *scopeColumn = nullptr;
    const char *scopeListSql = nullptr;
    const char *scopeObjectName = nullptr;
    const char *scopeLabel = nullptr;
    // Codes numbered within each scope (else one series over the table).
    bool codePerScope = false;
    // The rows whose codes make the series, besides the kind (SQL over the
    // table's own columns; no values).
    const char *codeSeriesFilter = nullptr;
    // The Urdu name is unique too (an empty one never clashes).
    bool urduUnique = false;
    // Labels.
    const char *codeLabel, *titleLabel, *urduLabel;
    int codeLength, titleLength, urduLength;
    // Messages.
    const char *enterCode;  // " Please Enter The ... Code "
    const char *enterTitle; // " Please Enter The ... Title "
    const char *nameExists; // "... Name or Title Already Exists"
    const char *codeExists; // on update; nullptr: codes are not checked
    const char *noScope;    // "Please Select a Valid ..."
};

// The set-up of a coded master window: its table and key, its rows listed
// (visibleRows at a time) with the saved row made current in the list, and,
// for a scoped table, the scope's ways: the first activation only fills the
// lists and the scope's first choice shows its rows, an update shows the
// scope's newest row (where the list's last row stands), and a row gone is
// "Out of Bound".
MasterSetup codedSetup(const CodedTable &table, const QString &caption, const QString &heading, QSize twipsSize,
                       QVariantList listColumns, int visibleRows);

class CodedMasterForm : public MasterRecordForm {
    Q_OBJECT
public:
    CodedMasterForm(const CodedTable &table, MasterSetup setup, QWidget *parent = nullptr);

    widgets::DataCombo *scopeList = nullptr; // dbc_Region, dbc_Group
    QLineEdit *txt_Code, *txt_Title;
    widgets::UrduBox *txt_TitleUrdu;
    QCheckBox *chk_Discontinoue;

    // The code the next row would get as the table stands.
    qint64 nextCode() const;
    const CodedTable &codedTable() const { return m_table; }

protected:
    QString BuildNavigationSql(db::Params &params) override;
    QString listSql(db::Params &params) override;
    void fillLists() override;
    void ShowFields(const db::Recordset &row) override;
    qint64 NextCode() override { return nextCode(); }
    bool ValidateRecord() override;
    bool ValidateNewRecord() override;
    bool ValidateUpdatedRecord() override;
    qint64 insertStatements() override;
    qint64 updateStatements(qint64 key) override;

    // A window's own checks between the code and the title.
    virtual bool validateMore() { return true; }
    // A window's own columns, written by the insert and the update.
    struct Value {
        const char *column;
        QVariant value;
    };
    virtual QList<Value> moreValues() const { return {}; }
    // The row of the code box, for a window's own box beside it.
    QHBoxLayout *codeRow() const { return m_codeRow; }
    // Adds a labelled row under the names.
    void addFieldRow(const QString &label, QWidget *field);
    qint64 scope() const;

private:
    QString kindFilter(db::Params &params, const QString &prefix) const;
    qint64 nextCodeIn(qint64 scope) const;
    bool nameTaken(qint64 other);
    QString series(qint64 scope) const;

    const CodedTable &m_table;
    QGridLayout *m_grid;
    QHBoxLayout *m_codeRow;
    int m_rows = 0;
};

} // namespace shell
