// Pieces every books window puts in the report frame's band.
#pragma once

#include "shell/reportform.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QWidget;

namespace books {

shell::ReportSetup setupOf(const QString &caption, const QString &heading, shell::ReportSetup::Dates dates);

// A labelled fixed list added to a band row.
QComboBox *styleList(QWidget *band, QHBoxLayout *row, const QString &name,
                     const QString &label = QStringLiteral("Style :"));

// A tick box with its caption on the left, as the band's boxes are.
QCheckBox *bandCheck(QWidget *band, QHBoxLayout *row, const QString &name, const QString &caption);

extern const QStringList kFourStyles;

} // namespace books
