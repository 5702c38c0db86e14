/*
 * Builds the setups and band controls that report windows share. A window hands a setup to its
 * report frame's constructor, then adds controls to a band row from left to right. The helpers
 * return a control that already sits in the row and has the band widget as its parent, so the
 * caller only adjusts and connects it.
 */
#include "reports/books/band.h"

#include "platform/widgets/builders.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>

namespace books {

// shownStyle and chosenStyle cast an entry's position to a style, so this order must match the
// enum it is used with.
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

shell::ReportSetup listingSetupOf(const QString &caption, const QString &heading, shell::ReportSetup::Dates dates)
{
    shell::ReportSetup s = setupOf(caption, heading, dates);
    s.decimals = false;
    s.zoomPercent = 120;
    return s;
}

QComboBox *styleList(QWidget *band, QHBoxLayout *row, const QString &name, const QString &label)
{
    return bandBox<QComboBox>(band, row, name, label, 1500);
}

QLineEdit *numberBox(QWidget *band, QHBoxLayout *row, const QString &name, const QString &label, int widthTwips,
                     bool numbersOnly)
{
    auto *box = bandBox<QLineEdit>(band, row, name, label, widthTwips);
    box->setMaxLength(10);
    box->setAlignment(Qt::AlignCenter);
    // bandBox set only a minimum width; fixing the width here stops the row from stretching the
    // box.
    box->setFixedWidth(widgets::twips(widthTwips));
    if (numbersOnly)
        widgets::installKeyFilter(box, widgets::KeyFilter::Number);
    return box;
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
