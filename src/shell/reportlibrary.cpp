/*
 * Loads a plugin on first use, has it build reports, and turns failures into error text or a
 * message box. A request passes from makePrintout through makeOrTell and make to instance, and
 * null travels back the same way. The plugin pointer is kept after the first successful load, so
 * later requests skip the loading.
 */
#include "shell/reportlibrary.h"

#include "platform/settings/settings.h"
#include "platform/widgets/messagebox.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>

namespace shell {

// Construction loads nothing, so this global does no work before main.
ReportLibrary gReportLibrary;

namespace {
void showNotice(const QString &text, bool isError)
{
    widgets::msgBox(text, widgets::Buttons::Ok, isError ? widgets::Icon::Critical : widgets::Icon::Information);
}
reportengine::Report::PrintTarget printTarget()
{
    // Read at each call, not once when the handler is installed.
    return {settings::getSetting(QStringLiteral("Printing"), QStringLiteral("DefaultPrinter")),
            settings::getSetting(QStringLiteral("Printing"), QStringLiteral("PdfFolder"))};
}
} // namespace

std::shared_ptr<reportengine::Report> makePrintout(ReportLibrary::Method method, const QVector<QVector<QVariant>> &rows,
                                                   const QString &title, const QVariantList &parameters)
{
    // Checked before the library is touched, so an empty result never triggers a load.
    if (rows.isEmpty()) {
        widgets::msgBox(QStringLiteral("No Data Found To Preview Report...."), widgets::Buttons::Ok,
                        widgets::Icon::Information, QStringLiteral("Preview Report"));
        return nullptr;
    }
    std::shared_ptr<reportengine::Report> report = gReportLibrary.makeOrTell(method);
    if (!report)
        return nullptr;
    report->setRows(rows);
    report->discardSavedData();
    report->setTitle(title);
    // Report parameters count from 1: parameters.at(0) becomes parameter 1.
    for (int i = 0; i < parameters.size(); ++i)
        report->setParameter(i + 1, parameters.at(i));
    return report;
}

void installReportNotices()
{
    reportengine::Report::setNoticeHandler(&showNotice);
    reportengine::Report::setPrintTargetSource(&printTarget);
}

ReportLibrary::ReportLibrary() = default;
ReportLibrary::~ReportLibrary() = default;

void ReportLibrary::setFolder(const QString &folder)
{
    m_folder = folder;
    // Both are dropped so that the next call of instance loads from the new folder. Destroying a
    // QPluginLoader does not unload its plugin.
    m_instance = nullptr;
    m_loader.reset();
}

// Without a set folder this needs a QCoreApplication to exist.
QString ReportLibrary::folder() const { return m_folder.isEmpty() ? QCoreApplication::applicationDirPath() : m_folder; }

_Cls_Tavo *ReportLibrary::instance(QString *error)
{
    installReportNotices();
    if (m_instance)
        return m_instance;
    auto loader = std::make_unique<QPluginLoader>(QDir(folder()).filePath(QStringLiteral("TavoDLL")));
    QObject *object = loader->instance();
    // qobject_cast of null gives null, so the one check below covers a failed load as well as a
    // plugin of another class.
    auto *cls = qobject_cast<_Cls_Tavo *>(object);
    if (!cls) {
        if (error)
            *error = QStringLiteral("The report library TavoDLL could not be loaded from \"%1\".\n%2")
                         .arg(QDir::toNativeSeparators(folder()),
                              object ? QStringLiteral("It does not offer the class Cls_Tavo.") : loader->errorString());
        if (object)
            loader->unload();
        return nullptr;
    }
    // Stored after the cast has succeeded, so a failed attempt leaves both members empty and the
    // next call starts afresh.
    m_loader = std::move(loader);
    m_instance = cls;
    return m_instance;
}

std::unique_ptr<reportengine::Report> ReportLibrary::make(Method method, QString *error)
{
    _Cls_Tavo *cls = instance(error);
    if (!cls)
        return nullptr;
    // Exceptions derived from std::exception, and ReportError, end here as null with their text;
    // other types pass on to the caller.
    try {
        auto report = (cls->*method)();
        if (!report && error)
            *error = QStringLiteral("The report library returned no report.");
        return report;
    } catch (const reportengine::ReportError &e) {
        if (error)
            *error = e.message();
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
    }
    return nullptr;
}

std::unique_ptr<reportengine::Report> ReportLibrary::makeOrTell(Method method)
{
    QString err;
    auto report = make(method, &err);
    if (!report)
        widgets::msgBox(err, widgets::Buttons::Ok, widgets::Icon::Critical);
    return report;
}

} // namespace shell
