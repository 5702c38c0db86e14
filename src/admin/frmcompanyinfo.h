// The company profile: the one CompanyInfo row, whose name, footer and tax
// numbers the printouts carry and whose logo and header picture the bills
// print. A plain one-row editor: browse, or entry until saved.
#pragma once

#include "shell/form.h"

#include <QByteArray>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
namespace widgets {
class MultiLineBox;
}

namespace admin {

class frmCompanyInfo : public shell::Form {
    Q_OBJECT
public:
    explicit frmCompanyInfo(QWidget *parent = nullptr);

    QLabel *lbl_Caption;
    widgets::MultiLineBox *txt_CompanyName, *txt_ReportFooter;
    QLineEdit *txt_ContactPerson, *txt_STNNo, *txt_NTNNo;
    QPushButton *cmd_New, *cmd_Edit, *cmd_Close, *cmd_BrowseLogo, *cmd_BrowseHeader;
    QLabel *Pic_Logo, *Pic_Header;

    bool inEntryState() const { return m_entry; }
    // Saves the boxes and the chosen pictures; false, in entry state with
    // the entries kept, when a check or the database refused.
    bool SaveProfile();

protected:
    void formLoad() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    struct Picture {
        QLabel *box;
        // The bytes of the file chosen while the window is open, read when
        // it was chosen.
        std::optional<QByteArray> chosen;
    };
    void ShowProfile();
    void setEntryState(bool entry);
    void choosePicture(Picture &picture);
    static void showPicture(QLabel *box, const QByteArray &bytes);

    Picture m_logo, m_header;
    bool m_entry = false;
};

} // namespace admin
