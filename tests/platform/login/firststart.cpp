// One start of the program on a data folder that others start on at the
// same moment (tst_login runs many at once): ends with 0 once its database
// is open and ready, or prints the reason and ends with 1.
#include "core/schema.h"
#include "core/scrambler.h"
#include "platform/login/loginmanager.h"
#include "platform/login/password.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tavo"));
    login::setPasswordIterations(1000);
    login::LoginManager &lm = login::LoginManager::instance();
    lm.setUnscrambler([](const QByteArray &b) { return core::UnscrambleText(b); });
    lm.setDatabasePreparer([](db::Connection &c) { core::schema::prepareDatabase(c); });
    QString error;
    db::ConnectionProfile tried;
    if (!lm.openSessionDatabase(&error, &tried)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    db::gConnection.close();
    return 0;
}
