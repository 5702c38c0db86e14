// A text box of several lines with a length limit, as a one-line box has:
// typing and pasting stop at the limit. Tab leaves the box; Enter is the
// window's to handle (Shift+Enter breaks the line).
#pragma once

#include <QPlainTextEdit>

namespace widgets {

class MultiLineBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MultiLineBox(QWidget *parent = nullptr);

    void setMaxLength(int length);
    int maxLength() const { return m_max; }
    QString text() const { return toPlainText(); }
    // Cut to the limit, as a one-line box cuts what it is given.
    void setText(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    int room() const;
    void enforce();

    int m_max = 32767;
};

} // namespace widgets
