// gReportLibrary: the program's one instance of the report library's class
// Cls_Tavo, loaded from TavoDLL in the program's folder the first time a
// window asks for a report. A missing or broken library is an error to the
// asking window, never a crash, and the next call tries again.
//
//   QString err;
//   auto report = shell::gReportLibrary.make(&_Cls_Tavo::rpt_COA_Report, &err);
//   if (!report) { widgets::msgBox(err, ...); return; }
#pragma once

#include "reportlib/cls_tavo_interface.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

class QPluginLoader;

namespace shell {

class ReportLibrary {
public:
    using Method = std::unique_ptr<reportengine::Report> (_Cls_Tavo::*)();

    ReportLibrary();
    ~ReportLibrary();

    // The library's class; null with the reason when it cannot be loaded.
    _Cls_Tavo *instance(QString *error = nullptr);
    // A new report object from one of the class's methods; null with the
    // reason when the library or the layout cannot be loaded.
    std::unique_ptr<reportengine::Report> make(Method method, QString *error = nullptr);
    // The same, telling the user why in a message box when it fails.
    std::unique_ptr<reportengine::Report> makeOrTell(Method method);

    // Where TavoDLL is looked for: the program's folder unless set (tests).
    void setFolder(const QString &folder);
    QString folder() const;

private:
    std::unique_ptr<QPluginLoader> m_loader;
    _Cls_Tavo *m_instance = nullptr;
    QString m_folder;
};

extern ReportLibrary gReportLibrary;

// A printout of the rows with its title and parameters 1, 2, ...; null
// after telling the user when there are no rows or the layout cannot be
// made.
std::shared_ptr<reportengine::Report> makePrintout(ReportLibrary::Method method, const QVector<QVector<QVariant>> &rows,
                                                   const QString &title, const QVariantList &parameters);

// Sends the report engine's notices (a print written to PDF, a failed
// print) to the program's message box.
void installReportNotices();

} // namespace shell
