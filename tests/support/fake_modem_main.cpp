// fake_modem: a GSM modem on a pseudo-terminal, to try the SMS gateway
// without hardware. It prints the terminal's device; map a COM port to it in
// the program's settings ([ComPorts] COM3=<device>), or pass --com 3 and the
// settings file (--ini ~/.config/tavo.ini) to have it written.
//
//   fake_modem [--com N --ini FILE] [--inbox N] [--delay MS]
#include "fakemodem.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSettings>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto option = [&](const char *name) {
        const int i = int(args.indexOf(QLatin1String(name)));
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
    };
    testsupport::FakeModem modem;
    modem.setSendDelayMs(option("--delay").isEmpty() ? 800 : option("--delay").toInt());
    const int inbox = option("--inbox").isEmpty() ? 2 : option("--inbox").toInt();
    const char *texts[] = {"Please send the rate list of rice.", "Received the goods, thank you.",
                           "Payment sent today.", "Call me after Asr."};
    // Received in the last hours, so the In Box lists them.
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 1; i <= inbox; ++i)
        modem.addReceived(i, QStringLiteral("+92300%1").arg(1234560 + i),
                          now.addSecs(-600 * i).toString(QStringLiteral("yy/MM/dd,HH:mm:ss+20")),
                          QString::fromLatin1(texts[(i - 1) % 4]));
    if (!option("--com").isEmpty() && !option("--ini").isEmpty()) {
        QSettings s(option("--ini"), QSettings::IniFormat);
        s.setValue(QStringLiteral("ComPorts/COM%1").arg(option("--com")), modem.devicePath());
        s.sync();
    }
    std::printf("%s\n", qPrintable(modem.devicePath()));
    std::fflush(stdout);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    int shown = 0;
    while (!g_stop) {
        ::usleep(200 * 1000);
        const auto sent = modem.sent();
        for (; shown < sent.size(); ++shown)
            std::printf("sent to %s: %s\n", qPrintable(sent[shown].number), qPrintable(sent[shown].body));
        std::fflush(stdout);
    }
    return 0;
}
