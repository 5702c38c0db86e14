// The Urdu box: a right-aligned text box in an Arabic-script face whose
// typed Latin keys become Urdu letters through the key map.
#pragma once

#include <QLineEdit>

namespace widgets {

class UrduBox : public QLineEdit {
    Q_OBJECT
public:
    explicit UrduBox(QWidget *parent = nullptr);

    // The face the screen draws Urdu in (Qt draws Naskh joins correctly).
    static QFont urduFont(int pointSize = 14);

protected:
    void keyPressEvent(QKeyEvent *e) override;
};

} // namespace widgets
