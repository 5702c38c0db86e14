// The one way the program shows a message box. Tests replace the box with
// a scripted answerer, so no test ever waits on a modal dialog.
#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace widgets {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Icon { None, Critical, Question, Warning, Information };
enum class Answer { Ok, Cancel, Yes, No, Retry };

// The application's title, which a box without a title of its own carries.
QString applicationTitle();

// Shows text with the buttons, icon and title given; an empty title means
// the application's title. Returns the button pressed (Esc gives Cancel, or
// No for Yes/No, or Ok for a lone OK). Enter presses the default button:
// the first one, or the one given (No before a delete).
Answer msgBox(const QString &text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
              const QString &title = QString(), std::optional<Answer> defaultButton = std::nullopt);

struct MessageBoxCall {
    QString title;
    QString text;
    Buttons buttons;
    Icon icon;
    std::optional<Answer> defaultButton;
};
using MessageHandler = std::function<Answer(const MessageBoxCall &)>;
// Replaces the real box (tests); an empty handler restores it.
void setMessageHandler(MessageHandler handler);

} // namespace widgets
