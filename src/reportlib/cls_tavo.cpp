#include "reportlib/cls_tavo.h"

#include <QHash>

std::unique_ptr<reportengine::Report> Cls_Tavo::make(const QString &layoutName)
{
    // Layouts never change, so each is parsed once and shared by the report
    // objects made from it; a layout that fails is not kept, so the next
    // call tries again.
    static QHash<QString, std::shared_ptr<const reportengine::Layout>> cache;
    auto it = cache.find(layoutName);
    if (it == cache.end())
        it = cache.insert(layoutName,
                          reportengine::Layout::fromFile(QStringLiteral(":/layouts/%1.json").arg(layoutName)));
    return std::make_unique<reportengine::Report>(*it);
}
