// The frame of every report window: a banner with the window's heading, a
// band of criteria (session, From and To, decimals, Show and Close, and the
// window's own controls) and the window's own viewer below. A window says
// what it is in a ReportSetup, adds its controls to the band, and fills in
// the seams: its lists, its defaults, the checks before Show, and the show
// procedure, which hands the frame its rows through present().
#pragma once

#include "platform/reportengine/report.h"
#include "shell/form.h"
#include "shell/reportlibrary.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QVariantList>
#include <memory>

class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QResizeEvent;
namespace widgets {
class DataCombo;
class DateBox;
} // namespace widgets
namespace reportengine {
class ReportViewer;
}

namespace shell {

struct ReportSetup {
    QString caption;
    QString heading;
    bool sessionList = true;
    bool decimals = true;
    enum class Dates {
        SessionToToday, // From the session's first day, To today
        Today,          // both today
        Empty           // both set to today, then emptied: the boxes may stay empty
    };
    Dates dates = Dates::SessionToToday;
    // The zoom of a shown report on a wide screen; page width otherwise.
    int zoomPercent = 100;
    // An empty result says so and leaves the viewer as it was.
    bool noDataMessage = false;
    // Enter anywhere but on a button presses Show.
    bool showIsDefault = true;
    // The band's top, in twips: the banner's height.
    int bandTop = 550;
};

// What a show procedure hands the frame: one report and its rows.
struct ReportRun {
    ReportLibrary::Method method = nullptr;
    QString title;
    bool setTitle = true;
    reportengine::Rows rows;
    // Or the rows read as the pages need them.
    std::shared_ptr<reportengine::RowSource> source;
    // Subreports by name, with their rows and parameters.
    struct Sub {
        QString name;
        reportengine::Rows rows;
        QVariantList parameters;
    };
    QList<Sub> subreports;
    QVariantList parameters;
    // The window's percentage unless set (1 is page width).
    int zoom = 0;
    // Show the report however many rows it has.
    bool alwaysShow = false;
};

class ReportForm : public Form {
    Q_OBJECT
public:
    explicit ReportForm(ReportSetup setup, QWidget *parent = nullptr);
    ~ReportForm() override;

    QLabel *Img1 = nullptr;
    QLabel *lbl_Caption = nullptr;
    QFrame *Frame1 = nullptr;
    widgets::DataCombo *dbc_Session = nullptr;
    widgets::DateBox *dtp_From = nullptr;
    widgets::DateBox *dtp_To = nullptr;
    QComboBox *cbo_Decimal = nullptr;
    QPushButton *cmd_Show = nullptr;
    QPushButton *cmd_Close = nullptr;
    reportengine::ReportViewer *CRViewer = nullptr;

    // The session list, then the window's own lists.
    void FillCombo();

    // The chosen session's id, 0 when none is chosen.
    qint32 chosenSession() const;
    // 0, 1 or 2: the decimals the amounts are printed with.
    int decimals() const;
    // The report the viewer shows (null before the first Show).
    std::shared_ptr<reportengine::Report> shownReport() const { return m_report; }

    // The criteria text: the pieces that apply, joined by ", ".
    static QString criteriaText(const QStringList &pieces);
    // "Session : " and the list's text, empty without a session.
    QString sessionPiece() const;
    // " From: " d " To " d, or " Dated: " d; a window may word it its own way.
    QString datePiece(const QString &from = QStringLiteral(" From: "),
                      const QString &oneDay = QStringLiteral(" Dated: ")) const;
    // The parameters most layouts take: company name, criteria text,
    // letter-head footer and, when asked for, the decimals as a number.
    QVariantList reportParameters(const QString &criteria, bool withDecimals = true) const;

signals:
    // Show ran to its end (tests wait on it).
    void shown();

protected:
    // A row of the band for the window's own controls, under the frame's.
    QHBoxLayout *addBandRow();
    // The list that chooses the report's style: Show refuses, naming the
    // list by its label, while it has no entry chosen.
    void setStyleList(QComboBox *list) { m_styleList = list; }
    // The frame's own row, for controls that stand beside Show.
    QHBoxLayout *frameRow() const { return m_frameRow; }

    // The window's own fixed lists and data lists (FillCombo's second part).
    virtual void fillOwnLists() {}
    // The window's defaults on the first activation, after the frame's.
    virtual void setDefaults() {}
    // Every activation after the first one's set-up (the focus moves).
    virtual void everyActivation() {}
    // Checks before Show; a refusal tells the user and returns false.
    virtual bool checkBeforeShow() { return true; }
    // Builds the rows and calls present().
    virtual void showProcedure() = 0;

    // Steps 3 to 10 of a show: the no-data message, the report, its rows,
    // title and parameters, the viewer and the zoom. False when nothing
    // was shown. A run handed over with std::move gives its rows up as the
    // report takes them, and the old report is let go first, so a big
    // report is never held twice.
    bool present(ReportRun run);

    void formLoad() override;
    void formActivate() override;
    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void runShow();
    bool styleChosen();
    void userChoseSession();
    void fromChanged(const QDate &d);
    void layOut();
    void releaseReport();

    ReportSetup m_setup;
    QHBoxLayout *m_frameRow = nullptr;
    QComboBox *m_styleList = nullptr;
    std::shared_ptr<reportengine::Report> m_report;
    bool m_firstDone = false;
    bool m_settingDates = false;
};

} // namespace shell
