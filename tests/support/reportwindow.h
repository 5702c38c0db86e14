// The report windows as their tests drive them: opened as the menu opens
// them, on the report library this build made; the band filled and Show
// pressed; the report's rows and parameters, or its printout read back as
// text. Header only: a test program that uses it links the shell and its
// report windows' subsystem, and sees tests/shell (the program).
#pragma once

#include "answerer.h"
#include "pdftools.h"
#include "platform/reportengine/report.h"
#include "platform/widgets/datebox.h"
#include "program.h"
#include "shell/dispatch.h"
#include "shell/reportform.h"
#include "shell/reportlibrary.h"

#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

namespace testsupport {

// The report library this build made (TAVO_BIN_DIR, set for each report
// test program), not one of an installed program.
inline void useBuiltReportLibrary()
{
#ifdef TAVO_BIN_DIR
    shell::gReportLibrary.setFolder(QStringLiteral(TAVO_BIN_DIR));
#endif
}

// How the menu opens a report window: its subsystem's registration and
// the window's name. Window is the class a test drives it as.
template <class Window = shell::ReportForm>
struct ReportWindowKey {
    void (*registerWindows)();
    QString name;
};

// The window as the menu opens it: its subsystem's windows registered, the
// window made by its name and its first activation run. Null when the name
// opens no window of that class.
template <class Window>
Window *openReportWindow(const ReportWindowKey<Window> &key)
{
    key.registerWindows();
    auto *w = qobject_cast<Window *>(shell::openWindow(key.name));
    QTest::qWait(0);
    return w;
}

// The band's dates, and the decimals when given (the list's position).
inline void fillBand(shell::ReportForm *w, const QDate &from, const QDate &to, int decimals = -1)
{
    w->dtp_From->setValue(from);
    w->dtp_To->setValue(to);
    if (decimals >= 0)
        w->cbo_Decimal->setCurrentIndex(decimals);
}

// Show pressed: the report the viewer shows now, null when Show refused.
inline std::shared_ptr<reportengine::Report> pressShow(shell::ReportForm *w)
{
    w->cmd_Show->click();
    return w->shownReport();
}

// The report printed to a PDF and read back as text (layout kept); false
// when there is no report or no PDF was written.
inline bool printAndRead(const std::shared_ptr<reportengine::Report> &report, QString &text)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    if (!report || !report->exportPdf(pdf))
        return false;
    text = pdfText(pdf);
    return true;
}

// Nothing in the test's book: the program's own rows only.
struct NoBook {};

// Where a report window's test begins, in this order: the program on a
// fresh database, logged in; the test's book (Book's constructor writes it);
// a scripted answerer, so that a message box nobody expected fails the
// test; what the test sets or adds before the window reads it (a stored
// style, a document of its own); the window open. Made by windowOn.
template <class Window, class Book>
struct OpenedReportWindow {
    Program program;
    const Book book{};
    ScriptedAnswerer answers;
    Window *const w;

    OpenedReportWindow(const ReportWindowKey<Window> &key, const std::function<void(const Book &)> &beforeOpening)
        : w(open(key, beforeOpening))
    {}

private:
    Window *open(const ReportWindowKey<Window> &key, const std::function<void(const Book &)> &beforeOpening)
    {
        if (beforeOpening)
            beforeOpening(book);
        return openReportWindow(key);
    }
};

// The window open on the book: auto o = windowOn<MyBook>(kMyWindow).
template <class Book = NoBook, class Window>
OpenedReportWindow<Window, Book> windowOn(const ReportWindowKey<Window> &key,
                                          const std::function<void(const Book &)> &beforeOpening = {})
{
    return OpenedReportWindow<Window, Book>(key, beforeOpening);
}

} // namespace testsupport
