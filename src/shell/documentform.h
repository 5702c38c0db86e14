// The document frame: every window that keeps numbered documents (the
// vouchers, and the sales, purchase, stock and trading documents) is one of
// these. The frame owns the flows: load and first activation with the
// prerequisite counts, the three modes and the buttons by mode and rights,
// the lock rule, navigation and Go, New, Edit, Cancel, Delete, the order of
// save, update and delete through the save path, the close guard, the
// status bar's position, the search hand-back and printing at once or in
// a viewer. It catches and shows every error of its flows and of the
// handlers a window connects through on().
//
// A window supplies its roles: its options (rights key, prefix,
// prerequisites, Go rule, lock rule ...), its controls and layout, its
// lists, its navigation query, its entry state, how it shows a document,
// its checks, and how it saves, updates, deletes and prints one.
//
//   class frm_X : public shell::DocumentForm {
//       frm_X() : DocumentForm(options()) { ...controls...; }
//       NavigationSql buildNavigationSql() override;
//       void setEntryState(int state) override;
//       void showDocument() override;
//       bool validate() override;
//       qint64 saveNewRecord() override;
//       ...
//   };
#pragma once

#include "core/navigation.h"
#include "platform/db/recordset.h"
#include "shell/form.h"
#include "shell/recordrules.h"
#include "shell/reportlibrary.h"

#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
namespace reportengine {
class Report;
}
namespace widgets {
class DateBox;
class StatusBar;
} // namespace widgets

namespace shell {

// A search window a document window opens for its Search button: a new
// one for every search. It disables its caller while it is open and says
// which document was picked (gSelectedId, invalid for none) when it closes.
class DocumentSearchWindow : public Form {
    Q_OBJECT
public:
    using Form::Form;

    QPointer<QWidget> gCallingObject;
    qint32 gSelectedSearchWindow = 0;
    QVariant gSelectedId;
    bool gExists = false;

signals:
    void searchClosed(const QVariant &selectedId);
};

class DocumentForm : public Form {
    Q_OBJECT
public:
    enum class GoSession {
        Chosen,  // the session chosen in the window (chosenSession())
        Any,     // every session; the first match wins
        Current, // gCurrentSessionID
        // Every session: the current session's document, else the newest
        // (a number repeats in every session).
        AnyCurrentFirst,
    };
    enum class GoNumber {
        AsNumber, // the number read from the box, in plain decimal form
        AsTyped,  // the box's text exactly as typed
    };
    enum class SearchEnabling {
        Always,   // enabled while browsing, with or without documents
        WhileAny, // while browsing, only while documents exist
    };
    enum class AutoPrintEnabling {
        ByEntryState,         // enabled while browsing, disabled while entering
        WhileBrowsingRecords, // enabled while browsing with documents
        Always,               // never disabled
    };

    struct Options {
        QString rightsKey; // "mnuAccJV"
        // Keys whose rights the login needs as well, each where a rights
        // object carries it (a key none carries is not checked).
        QStringList alsoRightsKeys;
        QString prefix; // "JV": numbering and Go
        std::vector<Prerequisite> prerequisites;
        LockRule lockRule = LockRule::ReadOnlyOrBackDated;
        GoSession goSession = GoSession::Chosen;
        GoNumber goNumber = GoNumber::AsNumber;
        SearchEnabling searchEnabling = SearchEnabling::Always;
        AutoPrintEnabling autoPrintEnabling = AutoPrintEnabling::ByEntryState;
        const bool *autoPrintDefault = nullptr; // &core::gAutoPrintAccount ...
        bool symbolNavigation = false;          // "|<" "<" ">" ">|" with tool tips
        QString goCaption = QStringLiteral("&Go");
        QString loadingText; // panel 1 while the first activation loads
        QString noRecordToEditText = QStringLiteral("Please Select The Proper Record.");
        bool clearKeepsDate = false;  // clearing leaves the date as it was
        bool printAfterUpdate = true; // Auto Print also prints an updated document
        // A document of another session is never edited: saving it would
        // date it into this one.
        bool editCurrentSessionOnly = false;
        int viewerZoom = 110; // per cent, on a screen wider than page width needs
    };

    explicit DocumentForm(Options options, QWidget *parent = nullptr);
    ~DocumentForm() override;

    const Options &options() const { return m_options; }

    // State (the names the documents' descriptions use).
    RecordMode EditMode = RecordMode::Browse;
    bool Loaded = false;
    QString BaseSql;
    db::Params BaseParams;
    QString SubQuery;
    db::Recordset CurrentRecord;
    core::NavigationState Nav;
    QString RightsText;
    QString PendingSearch;
    QPointer<DocumentSearchWindow> SearchWindow;

    qint64 CurrentID() const { return Nav.CurrentID; }
    qint64 RecCount() const { return Nav.RecCount; }
    bool hasRecord() const { return CurrentRecord.recordCount() > 0; }
    // What RightsText grants, less what the other keys' rights withhold.
    Rights rights() const;

    // The frame's controls; the window places them.
    widgets::DateBox *dtp_Date;
    QLineEdit *txt_VNo;
    QPushButton *cmd_GO;
    QPushButton *cmd_First, *cmd_Previous, *cmd_Next, *cmd_Last;
    QPushButton *cmd_New, *cmd_Edit, *cmd_Delete, *cmd_Search, *cmd_Print, *cmd_Close;
    QCheckBox *chk_AutoPrint;
    widgets::StatusBar *stb_Message;

    // The frame's steps, for the window's own handlers.
    RecordMode SetFormMode(RecordMode mode);
    void SetEntryState(int state);
    void ShowCurrentRecord();
    // Moves the navigator (core::NavigationMode or a key); false when
    // nothing moved (an end, or a key not in the window's list).
    bool navigate(qint64 mode, core::KeyMatch match = core::KeyMatch::Nearest);

    // Shows a refused check and moves the focus; false when there is one.
    bool passes(const std::optional<Refusal> &refusal);
    // Prints the report at once while Auto Print is ticked, else shows it
    // in a new viewer (page width on a narrow screen, else 110 per cent).
    void showReport(std::shared_ptr<reportengine::Report> report);
    // The document's printout from its rows, title and parameters (1, 2...);
    // null, the user told why, when there are no rows or no layout.
    std::shared_ptr<reportengine::Report> makePrintout(ReportLibrary::Method method,
                                                       const QVector<QVector<QVariant>> &rows, const QString &title,
                                                       const QVariantList &parameters);
    // Moves the focus to the control unless it is disabled.
    void focusIfEnabled(QWidget *w);
    // Runs a handler of the window, showing any error it raises.
    bool guard(const std::function<void()> &work);
    // Connects a signal to a handler (without arguments) run under guard().
    template <typename Sender, typename Signal>
    void on(Sender *sender, Signal signal, std::function<void()> handler)
    {
        connect(sender, signal, this, [this, handler = std::move(handler)] { guard(handler); });
    }

    // The buttons' actions (what a click does).
    void cmdFirst() { move(core::NavFirst); }
    void cmdPrevious() { move(core::NavPrevious); }
    void cmdNext() { move(core::NavNext); }
    void cmdLast() { move(core::NavLast); }
    void cmdNew();
    void cmdEdit();
    void cmdDelete();
    void cmdSearch();
    void cmdPrint();
    void cmdClose();
    void cmdGo();

protected:
    struct NavigationSql {
        QString baseSql;
        db::Params params;
    };

    // Roles of the window.
    // The window's own lists, once, at the first activation.
    virtual void fillLists() {}
    virtual NavigationSql buildNavigationSql() = 0;
    // 0 enables the entry controls, 1 disables them for browsing, 2 clears
    // the document (the frame's own controls are done already).
    virtual void setEntryState(int state) = 0;
    // Fills the window from CurrentRecord; the date and number are shown.
    virtual void showDocument() = 0;
    // New has cleared the window and taken the next serial.
    virtual void newRecordStarted(qint64 serial) = 0;
    // Edit has opened the shown document.
    virtual void editStarted() {}
    virtual void layoutGrid() {}
    // The checks of Save and Update; false after showing the refusal.
    virtual bool validate() = 0;
    // Whether the shown document may be edited in this window; when not,
    // Edit stays disabled whatever the rights (a document another window
    // writes differently).
    virtual bool editableHere() const { return true; }
    // The account settings the document posts to: a save is refused while
    // one is 0 or names no detail account.
    virtual std::vector<const qint64 *> postingAccounts() const { return {}; }
    // Writes inside the save path; returns the new document's key.
    virtual qint64 saveNewRecord() = 0;
    virtual void updateRecord(qint64 voucherId) = 0;
    virtual void deleteRecord(qint64 voucherId) = 0;
    // True (after saying why) when the shown document may not be deleted.
    virtual bool deleteRefused(qint64 voucherId)
    {
        Q_UNUSED(voucherId);
        return false;
    }
    virtual void printDocument() = 0;
    // A new search window for the Search button; nullptr: Search does nothing.
    virtual DocumentSearchWindow *newSearchWindow() { return nullptr; }
    // Close while entering: true when the window took the key itself
    // (cleared its entry line, moved the focus) and nothing is asked yet.
    virtual bool cancelStep() { return false; }
    // The session Go looks in (GoSession::Chosen); 0 for none.
    virtual qint32 chosenSession() const { return 0; }
    // The key of the document numbered as typed, by the Go rule.
    virtual std::optional<qint64> findByNumber(const QString &typed);

    void formLoad() override;
    void formActivate() override;
    void closeEvent(QCloseEvent *e) override;
    // A text box that gets the focus has its whole text selected.
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void move(qint64 mode);
    void firstActivation();
    void saveNew();
    void update();
    // The document passes its checks and the posting accounts it needs are
    // set; else says why.
    bool readyToWrite();
    // The document just written, shown in browse mode.
    void showWritten(qint64 key);
    void applyLock();
    void applyAutoPrintEnabling();
    // Neither another session's document (when the window keeps to its
    // own) nor one the window may not edit.
    bool editableNow() const;
    QList<QWidget *> commandButtons() const;

    Options m_options;
    QStringList m_alsoRightsTexts;
    QVariant m_searchPick;
    bool m_activating = false;
    bool m_closing = false;
};

} // namespace shell
