/*
 * Runs a query, shows its rows in a modal table that narrows as the user types, and keeps one
 * field of the row picked. The caller sets the query first and adds columns after it, since a new
 * query clears them, then calls ShowList and reads or takes the value. ShowList copies the
 * recordset into a text model in the same row order and puts PrefixFilter between that model and
 * the table, so a row on screen must be mapped back before the recordset is read.
 */
#include "platform/searchlist/searchlist.h"

#include "platform/widgets/messagebox.h"
#include "platform/widgets/twips.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace searchlist {
namespace {

// Keeps the rows whose searched column begins with the typed text, without
// regard to case.
class PrefixFilter : public QSortFilterProxyModel {
public:
    int column = 0;
    QString prefix;
    // Both the prefix and the cell are trimmed before they are compared: "ali" keeps "  Ali
    // Traders" but not "Syed Ali". The column is counted in the source model.
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        if (prefix.isEmpty())
            return true;
        const QString v = sourceModel()->index(row, column, parent).data(Qt::DisplayRole).toString();
        return v.trimmed().startsWith(prefix, Qt::CaseInsensitive);
    }
    void setPrefix(const QString &p)
    {
        prefix = p.trimmed();
        // The proxy remembers which rows it accepted, so without this the old prefix would stay in
        // force.
        invalidateFilter();
    }
};

class ListDialog : public QDialog {
public:
    QLineEdit *search = nullptr;
    QTableView *view = nullptr;

protected:
    // Sees the search box's keys only because ShowList installs the dialog as its event filter.
    // The focus stays in the box while the table moves, and returning true keeps the box from
    // acting on the same key.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Up, Down and the page keys in the search box move through the rows.
        if (o == search && e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent *>(e)->key();
            if (k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp || k == Qt::Key_PageDown) {
                QApplication::sendEvent(view, e);
                return true;
            }
        }
        return QDialog::eventFilter(o, e);
    }
};

} // namespace

SearchList::SearchList(QObject *parent) : QObject(parent)
{
    m_font = QFont(QStringLiteral("DejaVu Sans"));
    m_font.setPointSizeF(8.25);
}

void SearchList::setSqlText(const QString &sql, const db::Params &params)
{
    m_sql = sql;
    m_params = params;
    m_columns.clear();
}

void SearchList::AddColumn(int width, const QString &field, const QString &caption)
{
    m_columns.append({width, field, caption});
}

QVariant SearchList::takeSelectedValue()
{
    const QVariant v = m_selected;
    m_selected = QVariant();
    return v;
}

bool SearchList::ShowList()
{
    // Cleared before anything can fail, so an early return leaves no value of an earlier list
    // behind.
    m_selected = QVariant();
    // An unset DataConnection falls back to the global connection.
    db::Connection *c = DataConnection ? DataConnection : &db::gConnection;
    db::Recordset rows;
    try {
        rows = c->query(m_sql, m_params);
    } catch (const db::Error &e) {
        widgets::msgBox(QStringLiteral("The list could not be read from the database.\n\n") + e.message(),
                        widgets::Buttons::Ok, widgets::Icon::Critical, ListCaption);
        return false;
    }

    // The list's columns: those added, or every column of the query.
    QVector<Column> cols = m_columns;
    if (cols.isEmpty())
        for (const QString &f : rows.fieldNames())
            cols.append({1500, f, f});
    // Position in the query of each list column's field. A negative one marks a field the query
    // does not have, and its cells stay empty.
    QVector<int> fieldOf;
    for (const Column &col : std::as_const(cols))
        fieldOf.append(rows.fieldIndex(col.field));
    const int returnIndex = rows.fieldIndex(ReturnField);
    // The first column is searched when SearchField matches none of the listed ones.
    int searchColumn = 0;
    for (int i = 0; i < cols.size(); ++i)
        if (cols.at(i).field.compare(SearchField, Qt::CaseInsensitive) == 0) {
            searchColumn = i;
            break;
        }

    // Row r of the model is row r of the recordset; the lookup of the picked value at the end
    // relies on this.
    QStandardItemModel model(rows.recordCount(), int(cols.size()));
    for (int i = 0; i < cols.size(); ++i)
        model.setHeaderData(i, Qt::Horizontal, cols.at(i).caption);
    for (int r = 0; r < rows.recordCount(); ++r) {
        const auto &row = rows.row(r);
        for (int i = 0; i < cols.size(); ++i) {
            auto *item = new QStandardItem(fieldOf.at(i) >= 0 ? row.at(fieldOf.at(i)).toString() : QString());
            item->setEditable(false);
            if (i == 0)
                item->setData(r, Qt::UserRole);
            model.setItem(r, i, item);
        }
    }
    // The model and the filter are declared before the dialog, so they are destroyed after the
    // table that shows them.
    PrefixFilter filter;
    filter.column = searchColumn;
    filter.setSourceModel(&model);

    ListDialog dlg;
    dlg.setObjectName(QStringLiteral("SearchList"));
    dlg.setWindowTitle(ListCaption);
    dlg.resize(widgets::twips(ListWidth), widgets::twips(ListHeight));
    auto *layout = new QVBoxLayout(&dlg);
    auto *prompt = new QLabel(QStringLiteral("&Find :"), &dlg);
    dlg.search = new QLineEdit(&dlg);
    dlg.search->setObjectName(QStringLiteral("txt_Search"));
    dlg.search->setFont(m_font);
    prompt->setBuddy(dlg.search);
    dlg.view = new QTableView(&dlg);
    dlg.view->setObjectName(QStringLiteral("lst_Rows"));
    dlg.view->setModel(&filter);
    dlg.view->setFont(m_font);
    dlg.view->setSelectionBehavior(QAbstractItemView::SelectRows);
    dlg.view->setSelectionMode(QAbstractItemView::SingleSelection);
    dlg.view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dlg.view->verticalHeader()->hide();
    dlg.view->verticalHeader()->setDefaultSectionSize(QFontMetrics(m_font).height() + 8);
    dlg.view->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < cols.size(); ++i) {
        // A hidden column stays in the model, so it can still be the one searched.
        if (cols.at(i).width <= 0)
            dlg.view->setColumnHidden(i, true);
        else
            dlg.view->setColumnWidth(i, widgets::twips(cols.at(i).width));
    }
    auto *buttons = new QDialogButtonBox(&dlg);
    QPushButton *pick = buttons->addButton(QStringLiteral("&Select"), QDialogButtonBox::AcceptRole);
    pick->setObjectName(QStringLiteral("cmd_Select"));
    QPushButton *cancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmd_Cancel"));
    // As the default button, Select also answers Enter pressed in the search box.
    pick->setDefault(true);
    layout->addWidget(prompt);
    layout->addWidget(dlg.search);
    layout->addWidget(dlg.view, 1);
    layout->addWidget(buttons);
    dlg.search->installEventFilter(&dlg);

    // Makes the top row current at the start and after each change of the text, so that Enter
    // picks the first match without a visit to the table.
    auto selectFirst = [&] {
        if (filter.rowCount() > 0)
            dlg.view->setCurrentIndex(filter.index(0, searchColumn));
    };
    connect(dlg.search, &QLineEdit::textChanged, &dlg, [&](const QString &t) {
        filter.setPrefix(t);
        selectFirst();
    });
    // When no row matches there is no current index, and Select leaves the list open so the user
    // can change the text.
    connect(buttons, &QDialogButtonBox::accepted, &dlg, [&] {
        if (dlg.view->currentIndex().isValid())
            dlg.accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    connect(dlg.view, &QTableView::doubleClicked, &dlg, [&](const QModelIndex &) { dlg.accept(); });
    selectFirst();
    dlg.search->setFocus();

    // Emitted before exec, which blocks until the list closes; a directly connected slot finds the
    // finished controls here.
    emit listOpening(&dlg);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    const QModelIndex current = dlg.view->currentIndex();
    // A ReturnField that the query lacks gives a negative index, so even an accepted pick then
    // returns false.
    if (!current.isValid() || returnIndex < 0)
        return false;
    // The current row is counted among the rows shown: if the text leaves only recordset rows 7
    // and 9, picking the second gives row 1 here, which maps back to 9.
    const int sourceRow = filter.mapToSource(current).row();
    m_selected = rows.row(sourceRow).at(returnIndex);
    return m_selected.isValid();
}

} // namespace searchlist
