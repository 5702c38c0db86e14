/*
 * Turns a request into one answer: an installed handler gives it straight away, otherwise a modal
 * QMessageBox is built and run and its result mapped back to Answer. The button set decides both
 * what is shown and what Esc means.
 */
#include "platform/widgets/messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace widgets {
namespace {
MessageHandler &handler()
{
    static MessageHandler h;
    return h;
}
} // namespace

QString applicationTitle() { return QStringLiteral("Tavo"); }

void setMessageHandler(MessageHandler h) { handler() = std::move(h); }

Answer msgBox(const QString &text, Buttons buttons, Icon icon, const QString &title,
              std::optional<Answer> defaultButton)
{
    // The title is settled before the handler is asked, so it sees the one a real box would show.
    const MessageBoxCall call{title.isEmpty() ? applicationTitle() : title, text, buttons, icon, defaultButton};
    if (handler())
        return handler()(call);

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(call.title);
    box.setText(text);
    switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    }
    QMessageBox::StandardButtons std;
    // Holds for the three sets with a Cancel button; Ok and YesNo have none and name their own.
    QMessageBox::StandardButton escape = QMessageBox::Cancel;
    switch (buttons) {
    case Buttons::Ok:
        std = QMessageBox::Ok;
        escape = QMessageBox::Ok;
        break;
    case Buttons::OkCancel: std = QMessageBox::Ok | QMessageBox::Cancel; break;
    case Buttons::YesNo:
        std = QMessageBox::Yes | QMessageBox::No;
        escape = QMessageBox::No;
        break;
    case Buttons::YesNoCancel: std = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case Buttons::RetryCancel: std = QMessageBox::Retry | QMessageBox::Cancel; break;
    }
    box.setStandardButtons(std);
    // Escape and default buttons are looked up among the box's buttons, so both follow
    // setStandardButtons.
    box.setEscapeButton(escape);
    if (defaultButton) {
        switch (*defaultButton) {
        case Answer::Ok: box.setDefaultButton(QMessageBox::Ok); break;
        case Answer::Cancel: box.setDefaultButton(QMessageBox::Cancel); break;
        case Answer::Yes: box.setDefaultButton(QMessageBox::Yes); break;
        case Answer::No: box.setDefaultButton(QMessageBox::No); break;
        case Answer::Retry: box.setDefaultButton(QMessageBox::Retry); break;
        }
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Retry: return Answer::Retry;
    // Cancel and any other result take the answer of the escape button, so a Yes/No box ends in No
    // and not in a Cancel it did not offer.
    default:
        if (escape == QMessageBox::Ok)
            return Answer::Ok;
        if (escape == QMessageBox::No)
            return Answer::No;
        return Answer::Cancel;
    }
}

} // namespace widgets
