/*
 * Renders the built-in SVG pictures to pixmaps at the size asked for and groups some of them into
 * icons. The public functions end in render, which looks in a cache shared by the whole program
 * before it opens the SVG resource. formPicture lets through only the listed keys, toolbarIcon
 * translates a button key to a file name first, and builtInPicture passes its name on unchecked.
 * The cache has no lock, so calls belong on the GUI thread, where QPixmap is used anyway.
 */
#include "shell/pictures.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

// Q_INIT_RESOURCE declares an external function, so it has to expand outside the namespaces or the
// linker would look for the wrong symbol.
static void initShellResources() { Q_INIT_RESOURCE(shell); }

namespace shell {
namespace {

QString resourceOf(const QString &name)
{
    // The static initialiser registers the resources once, on the first path asked for, so they
    // are there before an SVG is opened.
    static const bool ready = (initShellResources(), true);
    Q_UNUSED(ready);
    return QStringLiteral(":/shell/pictures/%1.svg").arg(name);
}

QPixmap render(const QString &name, const QSize &size)
{
    static QHash<QString, QPixmap> cache;
    const QString cacheKey = QStringLiteral("%1@%2x%3").arg(name).arg(size.width()).arg(size.height());
    auto it = cache.constFind(cacheKey);
    if (it != cache.constEnd())
        return it.value();
    QSvgRenderer svg(resourceOf(name));
    // A failed load or an empty size gives a null pixmap that is not cached, so the next call
    // tries again.
    if (!svg.isValid() || size.isEmpty())
        return QPixmap();
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // Cover the whole size, keeping the picture's proportions.
    const QSizeF natural = svg.defaultSize();
    // The larger ratio fills both directions and the excess is cut off evenly. A 400x400 picture
    // for 800x600 gives max(2, 1.5) = 2, is drawn 800x800 and starts at y = -100.
    const double scale = qMax(size.width() / natural.width(), size.height() / natural.height());
    const QSizeF drawn = natural * scale;
    svg.render(&p, QRectF(QPointF((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2), drawn));
    p.end();
    // Resizing windows keep asking for new sizes, so the cache is emptied once it holds 65
    // pixmaps. Those already handed out stay valid because QPixmap shares its data.
    if (cache.size() > 64)
        cache.clear();
    cache.insert(cacheKey, pm);
    return pm;
}

} // namespace

QStringList formPictureKeys()
{
    return {QStringLiteral("formGraphicsSmall"),  QStringLiteral("formGraphicsLarge2"),
            QStringLiteral("formGraphicsLarge"),  QStringLiteral("formGraphicsMedium2"),
            QStringLiteral("formGraphicsMedium"), QStringLiteral("formGraphicsMedium3"),
            QStringLiteral("reportGraphics")};
}

QPixmap formPicture(const QString &key, const QSize &size)
{
    if (!formPictureKeys().contains(key))
        return QPixmap();
    return render(key, size);
}

QPixmap builtInPicture(const QString &name, const QSize &size) { return render(name, size); }

QIcon toolbarIcon(const QString &buttonKey)
{
    static const QHash<QString, QString> files{
        {QStringLiteral("Accounts"), QStringLiteral("tb_accounts")},
        {QStringLiteral("TI"), QStringLiteral("tb_tradeinvoice")},
        {QStringLiteral("TV"), QStringLiteral("tb_transaction")},
        {QStringLiteral("CPV"), QStringLiteral("tb_payment")},
        {QStringLiteral("CRV"), QStringLiteral("tb_receipt")},
        {QStringLiteral("rptAcLedger"), QStringLiteral("tb_ledger")},
        {QStringLiteral("rptAcBalance"), QStringLiteral("tb_balances")},
        {QStringLiteral("rptDailyVoucher"), QStringLiteral("tb_dailyvoucher")},
        {QStringLiteral("rptCashBook"), QStringLiteral("tb_cashbook")},
        {QStringLiteral("mnuItemRpt"), QStringLiteral("tb_stock")},
        {QStringLiteral("Backup"), QStringLiteral("tb_backup")},
        {QStringLiteral("DP"), QStringLiteral("tb_printer")},
    };
    const QString file = files.value(buttonKey);
    if (file.isEmpty())
        return QIcon();
    QIcon icon;
    // Each size is rendered from the vector picture, so the icon need not scale one bitmap for the
    // usual sizes.
    for (int s : {16, 24, 32, 48})
        icon.addPixmap(render(file, QSize(s, s)));
    return icon;
}

QIcon applicationIcon()
{
    QIcon icon;
    for (int s : {16, 32, 48, 64, 128})
        icon.addPixmap(render(QStringLiteral("app"), QSize(s, s)));
    return icon;
}

} // namespace shell
