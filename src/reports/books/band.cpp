#include "reports/books/band.h"

#include "platform/widgets/builders.h"
#include "platform/widgets/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>

namespace books {

const QStringList kFourStyles{QStringLiteral("Style A"), QStringLiteral("Style B"), QStringLiteral("Style C"),
                              QStringLiteral("Style D")};

shell::ReportSetup setupOf(const QString &caption, const QString &heading, shell::ReportSetup::Dates dates)
{
    shell::ReportSetup s;
    s.caption = caption;
    s.heading = heading;
    s.dates = dates;
    return s;
}

QComboBox *styleList(QWidget *band, QHBoxLayout *row, const QString &name, const QString &label)
{
    auto s = widgets::labelledBox<QComboBox>(band, name, label);
    s.box->setMinimumWidth(widgets::twips(1500));
    row->addWidget(s.label);
    row->addWidget(s.box);
    return s.box;
}

QCheckBox *bandCheck(QWidget *band, QHBoxLayout *row, const QString &name, const QString &caption)
{
    auto *box = new QCheckBox(caption, band);
    box->setObjectName(name);
    box->setLayoutDirection(Qt::RightToLeft);
    row->addWidget(box);
    return box;
}

} // namespace books
