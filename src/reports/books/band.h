// Pieces every books window puts in the report frame's band.
#pragma once

#include "platform/widgets/builders.h"
#include "platform/widgets/twips.h"
#include "shell/reportform.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QStringList>
#include <optional>

class QCheckBox;
class QLineEdit;
class QWidget;

namespace books {

shell::ReportSetup setupOf(const QString &caption, const QString &heading, shell::ReportSetup::Dates dates);
// A listing's: amounts as stored, with no decimals list, shown at 120%.
shell::ReportSetup listingSetupOf(const QString &caption, const QString &heading, shell::ReportSetup::Dates dates);

// A box of a band row, with its label unless the label is empty.
template <typename Box>
Box *bandBox(QWidget *band, QHBoxLayout *row, const QString &name, const QString &label, int widthTwips)
{
    Box *box = widgets::box<Box>(band, name);
    box->setMinimumWidth(widgets::twips(widthTwips));
    if (!label.isEmpty()) {
        QLabel *l = widgets::label(band, QString(), label, Qt::AlignLeft | Qt::AlignVCenter);
        l->setBuddy(box);
        row->addWidget(l);
    }
    row->addWidget(box);
    return box;
}

// A number box of a band row (account or document number): centred, ten
// characters, of fixed width; typed digits only unless told otherwise.
QLineEdit *numberBox(QWidget *band, QHBoxLayout *row, const QString &name, const QString &label, int widthTwips,
                     bool numbersOnly = true);

// A labelled fixed list added to a band row.
QComboBox *styleList(QWidget *band, QHBoxLayout *row, const QString &name,
                     const QString &label = QStringLiteral("Style :"));

// A tick box with its caption on the left, as the band's boxes are.
QCheckBox *bandCheck(QWidget *band, QHBoxLayout *row, const QString &name, const QString &caption);

// The style a fixed list shows, as the position of its text among the
// styles' names; none when it shows none of them.
template <typename Style>
std::optional<Style> shownStyle(const QComboBox *list, const QStringList &names)
{
    const int i = int(names.indexOf(list->currentText()));
    return i < 0 ? std::nullopt : std::optional<Style>(Style(i));
}

// The style chosen in a list of the styles' names, by its position; none
// while nothing (or a position past them) is chosen.
template <typename Style>
std::optional<Style> chosenStyle(const QComboBox *list, const QStringList &names)
{
    const int i = list->currentIndex();
    return i < 0 || i >= names.size() ? std::nullopt : std::optional<Style>(Style(i));
}

extern const QStringList kFourStyles;
// Dates in the reports' titles.
inline const QString kDateFormat = QStringLiteral("dd-MMM-yyyy");

} // namespace books
