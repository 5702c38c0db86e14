/*
 * Turns the message of a failed database connection into words that tell the user what happened
 * and what to do next. The profile's engine decides which set of known phrases the message is
 * searched for, those of PostgreSQL or those of SQLite. The first phrase found picks the text,
 * which is filled in from the profile rather than from the message. The engine's own message is
 * added below it, and a message with no known phrase is returned unchanged.
 */
#include "platform/login/connectionwords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <fcntl.h>
#include <unistd.h>

namespace login {
namespace {

// The phrases are matched as parts of the message, because the engine puts names, addresses and
// prefixes around them. They must be plain Latin-1 text.
bool says(const QString &message, const char *words)
{
    return message.contains(QLatin1String(words), Qt::CaseInsensitive);
}

// A name as a command line takes it.
QString shellWord(const QString &word)
{
    // The plus sign asks for at least one character, so an empty name is quoted as '' and still
    // counts as an argument.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.@-]+$"));
    if (plain.match(word).hasMatch())
        return word;
    // Inside single quotes a shell takes everything literally except the quote itself. Each one
    // therefore closes the quoting, adds an escaped quote and opens it again: O'Brien becomes
    // 'O'\''Brien'.
    return u'\'' + QString(word).replace(u'\'', QLatin1String("'\\''")) + u'\'';
}

// Returns an empty string when no phrase fits, which the caller takes as the sign to show the
// message as it came. A new case must keep to that, and must stand before any broader phrase that
// would also match its message.
QString serverWords(const db::ConnectionProfile &p, const QString &m)
{
    // The texts below need a name to show, so an empty host is called localhost.
    const QString host = p.host.isEmpty() ? QStringLiteral("localhost") : p.host;
    if (says(m, "Connection refused"))
        return QStringLiteral("No PostgreSQL server answers at %1, port %2: it is not running there, or it listens on "
                              "another port. Start the server (or ask its administrator to), check the host and the "
                              "port, and connect again.")
            .arg(host)
            .arg(p.port);
    if (says(m, "could not translate host name"))
        return QStringLiteral("The server name %1 is not known on this network. Check the host (the server's name, "
                              "or its address such as 192.168.1.10) and connect again.")
            .arg(host);
    if (says(m, "timeout expired") || says(m, "No route to host") || says(m, "Network is unreachable"))
        return QStringLiteral("The server %1, port %2 cannot be reached: it is switched off, the network does not "
                              "reach it, or a firewall stops the connection. Check the host and the network, and "
                              "connect again.")
            .arg(host)
            .arg(p.port);
    if (says(m, "password authentication failed"))
        return QStringLiteral("The server refused the password of the user %1. Type the password again (capitals "
                              "count), check the user, or ask the server's administrator for the password.")
            .arg(p.user);
    // Kept apart from a refused password, since here none was sent and the user has to type one,
    // not correct one.
    if (says(m, "no password supplied"))
        return QStringLiteral("The server asks for the password of the user %1, and none was given. Connect again "
                              "and type the password when it is asked for.")
            .arg(p.user);
    // The name stands between the fixed words, so a plain search for one phrase cannot find this
    // message. The pattern asks for the words on both sides of the quoted name.
    static const QRegularExpression missingDatabase(QStringLiteral("database \".*\" does not exist"));
    // Each arg call fills the lowest markers still open: the database and host take %1 and %2, the
    // port %3, and the two shell words %4 and %5. The order of the calls must follow the numbers.
    // Only the names in the command line are quoted for the shell; the sentence shows them as they
    // are.
    if (missingDatabase.match(m).hasMatch())
        return QStringLiteral("The database %1 does not exist on the server %2, port %3. Tavo does not make a "
                              "PostgreSQL database: the server's administrator makes it once, owned by the user "
                              "Tavo connects as, for example with\n    createdb -O %4 %5\nand Tavo makes its tables "
                              "in it at the first connection. Or check the database's name and connect again.")
            .arg(p.database, host)
            .arg(p.port)
            .arg(shellWord(p.user), shellWord(p.database));
    static const QRegularExpression missingRole(QStringLiteral("role \".*\" does not exist"));
    if (missingRole.match(m).hasMatch())
        return QStringLiteral("The server knows no user %1. Check the user, or ask the server's administrator to "
                              "make it (for example with: createuser --pwprompt %2).")
            .arg(p.user, shellWord(p.user));
    // Here no line of the server's file fits the connection, while in the next case a line fits
    // and rejects it. The administrator has to add a line in one and change a line in the other.
    if (says(m, "no pg_hba.conf entry"))
        return QStringLiteral("The server does not let this workstation in as the user %1 to the database %2 (its "
                              "file pg_hba.conf has no entry for it). Ask the server's administrator to allow it.")
            .arg(p.user, p.database);
    if (says(m, "pg_hba.conf rejects"))
        return QStringLiteral("The server's rules refuse the user %1 from this workstation to the database %2 (a "
                              "line of its file pg_hba.conf turns it away). Ask the server's administrator to allow "
                              "it.")
            .arg(p.user, p.database);
    if (says(m, "the database system is starting up") || says(m, "the database system is shutting down")
        || says(m, "in recovery mode"))
        return QStringLiteral("The server is starting or stopping. Wait a moment and connect again.");
    // The first phrase means that every connection is taken, the second that the few left are
    // reserved for privileged users. For the person at the workstation both come to the same.
    if (says(m, "too many clients") || says(m, "remaining connection slots"))
        return QStringLiteral("The server takes no more connections now. Close the program where it is not needed, "
                              "or ask the server's administrator to allow more connections, and connect again.");
    return QString();
}

bool folderWritable(const QString &folder)
{
    // Making a file in a folder takes both the write and the search right. AT_EACCESS tests the
    // effective user, under whom files are really opened, where the default would test the real
    // one. A folder that does not exist gives false as well.
    return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

QString fileWords(const db::ConnectionProfile &p, const QString &m)
{
    // The profile may hold a relative path. The absolute one tells the user which file and folder
    // are meant, whatever the working directory is.
    const QFileInfo fi(p.file);
    const QString file = QDir::toNativeSeparators(fi.absoluteFilePath());
    const QString folder = QDir::toNativeSeparators(fi.absolutePath());
    if (says(m, "file is not a database"))
        return QStringLiteral("The file %1 is not a database: Tavo cannot read it. Choose the database file of the "
                              "books (Browse...), or make a new one (New Database File...).")
            .arg(file);
    if (says(m, "database disk image is malformed"))
        return QStringLiteral("The database file %1 is damaged (cut short, or partly overwritten): Tavo cannot read "
                              "it. Keep the file as it is, and choose another database file (Browse...), or make a "
                              "new one (New Database File...) and restore the last backup into it (Utilities, BackUp "
                              "Management, Restore Database).")
            .arg(file);
    if (says(m, "unable to open database file") || says(m, "readonly database")) {
        // The folder is tested first because SQLite makes its journal files there: a database file
        // with all its rights can still fail to open or to be written when the folder is closed to
        // the user.
        if (!folderWritable(fi.absolutePath()))
            return QStringLiteral("Tavo cannot write in the folder %1, where it keeps its work files beside the "
                                  "database %2 (named as it is, ending in -wal, -shm or -journal). Give your login "
                                  "the right to write the folder, or move the database into a folder you may write.")
                .arg(folder, file);
        return QStringLiteral("Tavo cannot open the database file %1. Check that your login may read and write the "
                              "file and its folder, and that the disk is not full or read-only.")
            .arg(file);
    }
    return QString();
}

} // namespace

QString connectionRefusal(const db::ConnectionProfile &profile, const db::Error &error)
{
    const QString engine = error.message();
    const bool server = profile.engine == db::Engine::PostgreSQL;
    const QString plain = server ? serverWords(profile, engine) : fileWords(profile, engine);
    if (plain.isEmpty())
        return engine;
    // simplified() turns line breaks and runs of blanks into single blanks, so a message of
    // several lines follows its label on one line.
    return plain + (server ? QStringLiteral("\nThe server's own words: ") : QStringLiteral("\nSQLite's own words: "))
           + engine.simplified();
}

} // namespace login
