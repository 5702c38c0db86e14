// The main window's picture list: child windows take their background by
// key ("formGraphicsSmall", ..., "reportGraphics"), the toolbar its button
// pictures by button key.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QStringList>

namespace shell {

QStringList formPictureKeys();
// The picture of the key at the size asked (a null pixmap for an unknown
// key). Pictures are drawn once per size and kept.
QPixmap formPicture(const QString &key, const QSize &size = QSize(800, 600));
QIcon toolbarIcon(const QString &buttonKey);
QIcon applicationIcon();
// The built-in pictures of the main window, the splash and the About window.
QPixmap builtInPicture(const QString &name, const QSize &size);

} // namespace shell
