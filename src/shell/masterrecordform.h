// The frame of every master window: one table edited a row at a time,
// entry fields beside a list of the table's rows, New doubling as Save or
// Update and Close as Cancel, navigation through NavigateRecord, each save,
// update and delete one transaction through the save path, and every error
// caught and shown. A window says what it is in a MasterSetup and fills in
// the roles below (its query, fields, checks and statements); the flows,
// texts, buttons, rights and guards are the frame's.
//
//   class frm_RegionInfo : public shell::MasterRecordForm {
//       QString BuildNavigationSql(db::Params &) override { return " SELECT ... FROM Region "; }
//       QString listSql(db::Params &) override { ... }
//       void ShowFields(const db::Recordset &row) override { txt_Title->setText(row.text("RegionName")); ... }
//       bool ValidateRecord() override { if (...) return refuse(" Please Enter The Region Title ", "Save Validation",
//       txt_Title); ... } qint64 insertStatements() override { return gConnection.insertReturning(...); } qint64
//       updateStatements(qint64 key) override { gConnection.execute(...); return key; }
//   };
#pragma once

#include "core/navigation.h"
#include "platform/db/error.h"
#include "platform/db/recordset.h"
#include "platform/widgets/messagebox.h"
#include "shell/form.h"
#include "shell/recordrules.h"

#include <QList>
#include <QPointer>
#include <QSize>
#include <QVariantList>
#include <functional>
#include <vector>

class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
namespace widgets {
class DataCombo;
class StatusBar;
class TextGrid;
} // namespace widgets

namespace shell {

// What a master window is; set once, in its constructor.
struct MasterSetup {
    // The table edited and its key column (the schema's names).
    QString table;
    QString keyColumn;
    QString caption; // the window's caption
    QString heading; // lbl_Caption
    QString picture = QStringLiteral("reportGraphics");
    QSize twipsSize; // the window's fixed size; empty: as laid out

    // A menu key: the login's rights on it enable New (and Save), Edit (and
    // Update), Delete and Print. Empty: the window does not consult rights.
    QString rightsKey;
    bool navigationButtons = false; // cmd_First, cmd_Previous, cmd_Next, cmd_Last
    bool printButton = false;       // cmd_Print, running Print()
    bool listGrid = true;           // false: the window shows its rows its own way (a tree)
    bool listOnLeft = false;

    // Tables that must have rows before the window can work, each with the
    // message shown (and the window closed) when one has none.
    std::vector<Prerequisite> prerequisites;

    // Texts that differ between windows.
    QString missingRecordTitle = QStringLiteral("Edit Validation");
    struct Question {
        QString text, title;
        widgets::Icon icon;
    };
    Question cancelQuestion{QStringLiteral("Do you want to Cancel Current Operation"),
                            QStringLiteral("Cancel Confirmation"), widgets::Icon::Critical};
    QString closeGuardTitle = QStringLiteral("Save Validation"); // empty: the application's title
    bool closeIsCancelButton = true;                             // Esc presses cmd_Close
    bool confirmEditNeedsRow = true;                             // Edit with no row: "Please Select The Proper Record."
    bool referenceGuard = true;                                  // CheckReferences before a delete

    // What the window shows afterwards.
    enum class Then {
        SavedRow, // the row just written
        Newest,   // the row with the highest key
        Restore,  // the row shown before New or Edit, as it was (cancel only)
        Reinit,   // the whole first-activation work again (cancel only)
    };
    Then afterSave = Then::SavedRow;
    Then afterUpdate = Then::SavedRow;
    Then afterCancel = Then::Newest;
    bool cancelRefillsList = true;

    // The list grid: (caption, width in twips, alignment) triples, the key
    // first with width 0; header height factor F; visible rows V (header
    // included; 0: never scrolled); scroll distance K of a row the window
    // makes current itself (0: not applied).
    QVariantList listColumns;
    double headerFactor = 1.5;
    int visibleRows = 11;
    int scrollDistance = 10;
    bool listFollowsCurrentRow = true; // moving the current row shows it, not only a click
    bool listShowsSavedRow = false;    // after a save or update the shown row's list row becomes current

    // false: the first activation only fills the window's lists, whose
    // first choice shows the rows (scopeChanged).
    bool initNavigates = true;
    // false: New keeps the values shown in the fields (only the code is new).
    bool newClearsFields = true;
};

class MasterRecordForm : public Form {
    Q_OBJECT
public:
    enum Mode : int { ModeBrowse = 0, ModeEdit = 1, ModeNew = 2 };

    // Controls every master window has, made by the frame.
    QLabel *lbl_Caption;
    QPushButton *cmd_New, *cmd_Edit, *cmd_Delete, *cmd_Close;
    QPushButton *cmd_Print = nullptr;
    QPushButton *cmd_First = nullptr, *cmd_Previous = nullptr, *cmd_Next = nullptr, *cmd_Last = nullptr;
    widgets::TextGrid *Grid = nullptr;
    widgets::StatusBar *stb_Message;

    int EditMode() const { return m_mode; }
    bool isLoaded() const { return m_loaded; }
    const core::NavigationState &navigation() const { return m_state; }
    // The shown row (none, or one).
    const db::Recordset &CurrentRecordset() const { return m_rs; }
    bool hasShownRow() const { return m_rs.recordCount() > 0; }
    qint64 CurrentID() const { return m_state.CurrentID; }
    QString rightsText() const { return m_rights; }
    const MasterSetup &setup() const { return m_setup; }

protected:
    MasterRecordForm(MasterSetup setup, QWidget *parent = nullptr);

    // Where the window lays out its entry fields; the frame's buttons stand
    // below it and the list beside it.
    QFrame *fieldsArea() const { return m_fields; }
    // Holds Grid, or the window's own list (a tree).
    QFrame *listArea() const { return m_list; }
    // The row of buttons, for a window's own button.
    QHBoxLayout *buttonRow() const { return m_buttons; }

    // ---- Roles the window fills in ----

    // The navigation query (BaseSql), its values in params; asked before
    // every navigation.
    virtual QString BuildNavigationSql(db::Params &params) = 0;
    // The list query; each row fills one list row, columns in order.
    virtual QString listSql(db::Params &) { return QString(); }
    // Fills the list (the grid from listSql unless the window lists its
    // rows otherwise).
    virtual void FillGrid();
    // The window's own lists, on the first activation.
    virtual void fillLists() {}
    // Shows the row's columns in the entry fields.
    virtual void ShowFields(const db::Recordset &row) = 0;
    // No row to show (an empty table, a row gone meanwhile).
    virtual void ShowNoRow() {}
    // 0 opens the entry fields (not the code field) and locks the list, 1
    // locks the fields and opens the list, 2 empties the fields. The frame
    // does it for the fields given to addEntryField; a window with more to
    // do calls it and adds its own.
    virtual void SetEntryState(int state);
    // The code a new row gets; 0 when the window has no code.
    virtual qint64 NextCode() { return 0; }
    // Before New: false refuses (the window has said why).
    virtual bool BeforeNew() { return true; }
    // After the fields of a new row are cleared and its code shown.
    virtual void NewStarted() {}
    // The checks of both saves, then those of a new row or of the shown
    // row (uniqueness). Each refusal goes through refuse().
    virtual bool ValidateRecord() { return true; }
    virtual bool ValidateNewRecord() { return true; }
    virtual bool ValidateUpdatedRecord() { return true; }
    // The statements, run in the frame's one transaction. The insert gives
    // the new row's key, the update the key the row has afterwards.
    virtual qint64 insertStatements() = 0;
    virtual qint64 updateStatements(qint64 key) = 0;
    // Default: the row of the key is deleted.
    virtual void deleteStatements(qint64 key);
    // Guards: before the edit question, after it, and the window's own
    // delete checks before the reference guard.
    virtual bool BeforeEdit() { return true; }
    virtual bool CanEditRecord() { return true; }
    virtual void EditStarted() {}
    virtual bool CanDeleteRecord() { return true; }
    // Default: CheckReferences on the window's table and key.
    virtual bool ReferencesRefuseDelete(qint64 key);
    enum class Write { Insert, Update, Delete };
    // After a write is committed, before the window moves on.
    virtual void afterWrite(Write) {}
    // A save or update the database refused (rolled back): true when the
    // window has told the user why in its own words (a unique index that
    // caught what its check could not see), false to show the error.
    virtual bool writeRefused(Write, const db::Error &) { return false; }
    // Whether Edit and Delete may act on the row (rights allowing).
    virtual bool rowWritable(const db::Recordset &) const { return true; }
    virtual void Print() {}

    // ---- Services for the window ----

    void addEntryField(QWidget *field, bool emptiedOnClear = true);
    void setCodeField(QLineEdit *box);
    QLineEdit *codeField() const;
    // The field that takes the focus on New and Edit.
    void setFirstField(QWidget *field) { m_first = field; }
    // Where the focus goes on every activation, and after a cancel
    // (nullptr: it stays); cmd_New unless set.
    void setActivationFocus(QWidget *w) { m_activationFocus = w; }
    void setCancelFocus(QWidget *w)
    {
        m_cancelFocus = w;
        m_cancelFocusSet = true;
    }
    // The box's whole text is selected whenever it takes the focus.
    void selectAllOnFocus(QLineEdit *box);
    // The list widget the entry states lock and open (Grid unless set).
    void setListWidget(QWidget *w) { m_listWidget = w; }
    // A refused check: the message (information icon), the focus to the
    // field when it can take it; always false.
    bool refuse(const QString &text, const QString &title, QWidget *focus = nullptr,
                widgets::Icon icon = widgets::Icon::Information);
    Rights rights() const;
    // The list (or tree) picked this key: shows exactly that row, or empty
    // fields when it is gone.
    void showKey(qint64 key);
    // The window's filter changed (browse only): the newest row of the new
    // scope, the list refilled.
    void scopeChanged();
    void ShowCurrentRecord();
    int SetFormMode(int mode);
    // A list whose choice is the window's scope (an area's region): choosing
    // one while browsing shows that scope's newest row.
    void setScopeList(widgets::DataCombo *list);
    // Fills it and chooses its first row, which shows the first rows; with
    // no row nothing is shown and Delete has nothing to act on.
    void fillScopeList(const db::Recordset &rows, const QString &shownField, const QString &boundField);
    // Makes a list row current without moving to it, with the scroll rule.
    void makeListRowCurrent(int row);
    // Runs the work; an exception is shown through ShowErrorMessage. True
    // when it ran through.
    bool guarded(const std::function<void()> &work);

    void formLoad() override;
    void formActivate() override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void InitForm();
    bool CheckPrerequisites();
    bool navigate(qint64 mode, core::KeyMatch match = core::KeyMatch::Nearest);
    void newClicked();
    void StartNewRecord();
    void SaveNewRecord();
    // The statements in one transaction; false when the window has
    // explained the database's refusal itself.
    bool write(Write what, const std::function<void()> &statements);
    void BeginEdit();
    void UpdateRecord();
    void DeleteRecord();
    void closeClicked();
    void Cancel();
    void listPicked();
    void firstClicked();
    void lastClicked();
    void stepClicked(qint64 mode);
    void printClicked();
    void refreshBrowseButtons();
    void selectShownRowInList();

    MasterSetup m_setup;
    int m_mode = ModeBrowse;
    bool m_loaded = false;
    QString m_rights;
    core::NavigationState m_state;
    db::Recordset m_rs;

    QFrame *m_fields, *m_list;
    QHBoxLayout *m_buttons;
    struct Entry {
        QPointer<QWidget> field;
        bool clears;
    };
    QList<Entry> m_entries;
    QPointer<QLineEdit> m_code;
    QPointer<widgets::DataCombo> m_scopeList;
    QPointer<QWidget> m_first, m_activationFocus, m_cancelFocus, m_listWidget;
    bool m_cancelFocusSet = false;
    bool m_settingListRow = false;
    QList<QPointer<QLineEdit>> m_selectAll;
};

} // namespace shell
