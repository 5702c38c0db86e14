// The Urdu box: a right-aligned text box whose typed Latin keys become Urdu
// letters through the key map, and a label for Urdu captions. Both show
// their Urdu in Noto Nastaliq Urdu, as the printouts do.
#pragma once

#include <QLabel>
#include <QLineEdit>

namespace widgets {

class UrduBox : public QLineEdit {
    Q_OBJECT
public:
    explicit UrduBox(QWidget *parent = nullptr);

    // The face Urdu is shown in, on screen and on paper.
    static QFont urduFont(int pointSize = 14);
    // The face a box types in: Qt draws Nastaliq joins wrongly while it lays
    // the text out itself, and Naskh rightly.
    static QFont typingFont(const QFont &shown);

    // True while the box takes typing: its text is then Qt's own, in the
    // typing face; otherwise it is drawn in Nastaliq.
    bool isTyping() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void useFace();
    QSize fitted(QSize hint, double em) const;

    QFont m_shown;
    bool m_switching = false;
};

// A label whose Urdu text is drawn in Nastaliq, its height fitted to it.
class UrduLabel : public QLabel {
    Q_OBJECT
public:
    explicit UrduLabel(const QString &text, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;
};

// The em, in pixels, that Urdu drawn at the font's size takes.
double urduPixelSize(const QFont &font);

// The least em Urdu is drawn at on screen: Nastaliq's letters are small for
// their em, so it stands above the 12 pixels of the program's Latin face.
inline constexpr double kLeastUrduPixels = 14;

} // namespace widgets
