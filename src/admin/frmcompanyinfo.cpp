/*
 * Shows and edits one CompanyInfo row, switching between browsing and entry through setEntryState,
 * which alone changes m_entry and the enabled controls. On load ShowProfile fills the boxes, or
 * opens entry at once when the table is empty. A picture chosen in entry is checked, shown and
 * kept in memory; nothing reaches the database until SaveProfile writes text and pictures in one
 * transaction. After that the program's company data is loaded again and ShowProfile returns the
 * window to browsing. Reading and saving both take the row with the lowest CompanyInfoID, and must
 * go on agreeing on that.
 */
#include "admin/frmcompanyinfo.h"

#include "core/appconfig.h"
#include "platform/db/connection.h"
#include "platform/db/savepath.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/messagebox.h"
#include "platform/widgets/multilinebox.h"
#include "shell/formhelpers.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtMath>

namespace admin {

using db::gConnection;

frmCompanyInfo::frmCompanyInfo(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("frmCompanyInfo"));
    setWindowTitle(QStringLiteral(" Company Profiles / Company Information "));
    setPicture(QStringLiteral("formGraphicsMedium"));
    setBorder(Border::Fixed);
    setEnterMovesFocus(true);

    lbl_Caption = shell::windowHeading(this, QStringLiteral("COMPANY PROFILES "));
    const QFont entry(QStringLiteral("DejaVu Sans"), 12);
    // Makes a scrolling box for longer text. The font is set here, before showLines measures it.
    auto multi = [&](const char *name, int limit) {
        auto *b = widgets::box<widgets::MultiLineBox>(this, QString::fromLatin1(name));
        b->setMaxLength(limit);
        b->setFont(entry);
        b->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        b->setFixedHeight(widgets::twips(900));
        return b;
    };
    // Tall enough for the lines of the longest name, however it wraps.
    auto showLines = [](widgets::MultiLineBox *b, int lines) {
        // The document margin and the frame each count twice, for top and bottom. With a margin of
        // 4, a frame of 1 and a line spacing of 18, four lines need 4 * 18 + 2 * (4 + 1) = 82
        // pixels. qMax keeps the present height when that is already larger, so the box never
        // shrinks.
        const int margins = 2 * (qCeil(b->document()->documentMargin()) + b->frameWidth());
        b->setFixedHeight(qMax(b->height(), lines * QFontMetrics(b->font()).lineSpacing() + margins));
    };
    auto line = [&](const char *name, int limit) {
        auto *b = widgets::box(this, QString::fromLatin1(name));
        b->setMaxLength(limit);
        b->setFont(entry);
        return b;
    };
    txt_CompanyName = multi("txt_CompanyName", 100);
    txt_ReportFooter = multi("txt_ReportFooter", 150);
    showLines(txt_CompanyName, 4);
    txt_ContactPerson = line("txt_ContactPerson", 50);
    txt_STNNo = line("txt_STNNo", 20);
    txt_NTNNo = line("txt_NTNNo", 20);
    cmd_New = widgets::button(this, QStringLiteral("cmd_New"), QStringLiteral("&New"));
    cmd_Edit = widgets::button(this, QStringLiteral("cmd_Edit"), QStringLiteral("&Edit"));
    cmd_Close = widgets::button(this, QStringLiteral("cmd_Close"), QStringLiteral("&Close"));
    auto picture = [&](const char *name) {
        auto *p = widgets::label(this, QString::fromLatin1(name), QString(), Qt::AlignCenter);
        p->setFrameShape(QFrame::StyledPanel);
        // The picture is stretched to the label's fixed size, so an image of any size leaves the
        // layout as it is.
        p->setScaledContents(true);
        p->setFixedSize(widgets::twips(4200), widgets::twips(2400));
        p->setAutoFillBackground(true);
        return p;
    };
    Pic_Logo = picture("Pic_Logo");
    Pic_Header = picture("Pic_Header");
    // The padded caption is first reduced to single spaces, then split at them: "L  O   G   O   "
    // becomes "L O G O" and ends as four lines of one letter. A caption without spaces between its
    // letters would stay on one line.
    auto tall = [&](const char *name, const char *caption) {
        auto *b = widgets::button(this, QString::fromLatin1(name), QString::fromLatin1(caption));
        b->setFixedSize(widgets::twips(420), widgets::twips(2400));
        // The caption reads downwards, a letter a line.
        b->setText(QString::fromLatin1(caption).simplified().split(QLatin1Char(' ')).join(QLatin1Char('\n')));
        return b;
    };
    cmd_BrowseLogo = tall("cmd_BrowseLogo", "L  O   G   O   ");
    cmd_BrowseHeader = tall("cmd_BrowseHeader", "H     E      A      D      E       R           ");
    // Each Picture is tied to its label here, so choosePicture can serve both buttons and needs
    // only to be told which one it works on.
    m_logo.box = Pic_Logo;
    m_header.box = Pic_Header;

    auto *fields = new QGridLayout;
    fields->setVerticalSpacing(widgets::twips(100));
    // The order of this table is the order on the screen. The first two rows must be the tall
    // boxes, because the alignment below goes by row number.
    const struct {
        const char *label;
        QWidget *box;
    } rows[] = {{"Company Name :", txt_CompanyName},
                {"Report Footer :", txt_ReportFooter},
                {"Cont&act Person :", txt_ContactPerson},
                {"S.T.N No. :", txt_STNNo},
                {"N.T.N No. :", txt_NTNNo}};
    int r = 0;
    for (const auto &row : rows) {
        // Labels of rows 0 and 1 sit at the top, level with the first line of their tall boxes;
        // the others are centred on a single line.
        QLabel *l = widgets::label(this, QString(), QString::fromLatin1(row.label),
                                   Qt::AlignRight | (r < 2 ? Qt::AlignTop : Qt::AlignVCenter));
        // The buddy makes the "&" in a label work: Alt+A in "Cont&act Person" moves to that box.
        l->setBuddy(row.box);
        fields->addWidget(l, r, 0);
        fields->addWidget(row.box, r, 1);
        ++r;
    }
    fields->setColumnStretch(1, 1);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {cmd_New, cmd_Edit, cmd_Close})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *upper = new QHBoxLayout;
    upper->addLayout(fields, 1);
    upper->addLayout(buttons);
    auto *lower = new QHBoxLayout;
    lower->addWidget(Pic_Logo);
    lower->addWidget(cmd_BrowseLogo);
    lower->addStretch();
    lower->addWidget(Pic_Header);
    lower->addWidget(cmd_BrowseHeader);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(lbl_Caption);
    outer->addLayout(upper);
    outer->addLayout(lower);

    // Each call places the second widget after the first, so the calls form a chain and must stay
    // in this order. Tab passes over disabled controls, so the same chain serves both states.
    setTabOrder(txt_CompanyName, txt_ReportFooter);
    setTabOrder(txt_ReportFooter, txt_ContactPerson);
    setTabOrder(txt_ContactPerson, txt_STNNo);
    setTabOrder(txt_STNNo, txt_NTNNo);
    setTabOrder(txt_NTNNo, cmd_BrowseLogo);
    setTabOrder(cmd_BrowseLogo, cmd_Close);
    setTabOrder(cmd_Close, cmd_New);
    setTabOrder(cmd_New, cmd_Edit);
    setTabOrder(cmd_Edit, cmd_BrowseHeader);
    setCancelButton(cmd_Close);

    connect(cmd_Close, &QPushButton::clicked, this, &QWidget::close);
    connect(cmd_Edit, &QPushButton::clicked, this, [this] {
        setEntryState(true);
        txt_CompanyName->setFocus();
    });
    // One button with two captions: it reads Save during entry, and only then does a click do
    // anything.
    connect(cmd_New, &QPushButton::clicked, this, [this] {
        if (m_entry)
            SaveProfile();
    });
    connect(cmd_BrowseLogo, &QPushButton::clicked, this, [this] { choosePicture(m_logo); });
    connect(cmd_BrowseHeader, &QPushButton::clicked, this, [this] { choosePicture(m_header); });
    // Only these three boxes select their whole text on focus; the two tax number boxes are not
    // watched.
    for (QWidget *w : {static_cast<QWidget *>(txt_CompanyName), static_cast<QWidget *>(txt_ReportFooter),
                       static_cast<QWidget *>(txt_ContactPerson)})
        w->installEventFilter(this);
    // Comes last because it touches the boxes and buttons made above. The window starts in
    // browsing until formLoad has read the row.
    setEntryState(false);
}

// Selects the text of a watched box when it gains focus. The selection waits for the event loop,
// since the box has yet to handle the focus event, and a mouse click that gave the focus would
// otherwise clear it again. The event itself is not consumed but goes on to the base class.
bool frmCompanyInfo::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusIn) {
        if (o == txt_ContactPerson)
            QTimer::singleShot(0, txt_ContactPerson, &QLineEdit::selectAll);
        else if (auto *m = qobject_cast<widgets::MultiLineBox *>(o))
            QTimer::singleShot(0, m, &QPlainTextEdit::selectAll);
    }
    return Form::eventFilter(o, e);
}

void frmCompanyInfo::formLoad()
{
    shell::CenterForm(this);
    shell::guardedCall([this] { ShowProfile(); });
}

// The only place that switches state. Save works only in entry and Edit only in browsing, while
// Close is left enabled in both.
void frmCompanyInfo::setEntryState(bool entry)
{
    m_entry = entry;
    for (QWidget *w : {static_cast<QWidget *>(txt_CompanyName), static_cast<QWidget *>(txt_ReportFooter),
                       static_cast<QWidget *>(txt_ContactPerson), static_cast<QWidget *>(txt_STNNo),
                       static_cast<QWidget *>(txt_NTNNo), static_cast<QWidget *>(cmd_BrowseLogo),
                       static_cast<QWidget *>(cmd_BrowseHeader)})
        w->setEnabled(entry);
    // The pictures take no input; a disabled one would be drawn greyed.
    cmd_New->setText(entry ? QStringLiteral("&Save") : QStringLiteral("&New"));
    cmd_New->setEnabled(entry);
    cmd_Edit->setEnabled(!entry);
}

// Empty bytes, or bytes that cannot be decoded, leave the pixmap null, which clears the label. A
// row without a picture therefore does not keep showing an earlier one.
void frmCompanyInfo::showPicture(QLabel *box, const QByteArray &bytes)
{
    QPixmap p;
    if (!bytes.isEmpty())
        p.loadFromData(bytes);
    box->setPixmap(p);
}

void frmCompanyInfo::ShowProfile()
{
    // The lowest CompanyInfoID comes first, and only that row is read. SaveProfile finds its row
    // with MIN(CompanyInfoID): with rows 3 and 7 both use 3.
    db::Recordset row = gConnection.query(QStringLiteral(
        "SELECT CompanyName, ContactName, LetterHeadFooter, STNNo, NTNNo, CompanyLogo, HeaderImage FROM CompanyInfo "
        "ORDER BY CompanyInfoID"));
    if (row.eof()) {
        // A new profile: the boxes keep what they hold.
        setEntryState(true);
        return;
    }
    txt_CompanyName->setText(row.text(QStringLiteral("CompanyName")));
    txt_ContactPerson->setText(row.text(QStringLiteral("ContactName")));
    txt_ReportFooter->setText(row.text(QStringLiteral("LetterHeadFooter")));
    txt_STNNo->setText(row.text(QStringLiteral("STNNo")));
    txt_NTNNo->setText(row.text(QStringLiteral("NTNNo")));
    showPicture(Pic_Logo, row.bytes(QStringLiteral("CompanyLogo")));
    showPicture(Pic_Header, row.bytes(QStringLiteral("HeaderImage")));
    // Ends the entry state, so after a save this call is what puts the window back to browsing.
    setEntryState(false);
}

// Lets the user pick an image for one of the two pictures. When the dialog is cancelled or the
// file refused, the earlier choice and the picture on the screen stay as they were.
void frmCompanyInfo::choosePicture(Picture &picture)
{
    QFileDialog dialog(this, QStringLiteral("Open Image File...."));
    dialog.setObjectName(QStringLiteral("dlg_OpenImageFile"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("Image Files (*.jpg)"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // Read once, now: the save stores these bytes whatever becomes of the
    // file meanwhile.
    QFile file(dialog.selectedFiles().constFirst());
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    // The name filter says nothing about the content, so the bytes are decoded in full before they
    // are accepted. A file that could not be opened leaves them empty and gets the same message.
    if (bytes.isEmpty() || !reader.canRead() || reader.read().isNull()) {
        widgets::msgBox(QStringLiteral("It's Not a picture..."), widgets::Buttons::Ok, widgets::Icon::Warning);
        return;
    }
    // Only kept and shown here; SaveProfile writes it to the row.
    picture.chosen = bytes;
    showPicture(picture.box, bytes);
}

// Checks the two required boxes, writes the row, then reloads. The checks come before the
// transaction, so a refusal leaves the database untouched and puts the focus on the box to fill.
bool frmCompanyInfo::SaveProfile()
{
    const QString name = txt_CompanyName->text().trimmed();
    const QString footer = txt_ReportFooter->text().trimmed();
    if (name.isEmpty()) {
        widgets::msgBox(QStringLiteral("Company Name is missing..."), widgets::Buttons::Ok, widgets::Icon::Information);
        txt_CompanyName->setFocus();
        return false;
    }
    if (footer.isEmpty()) {
        widgets::msgBox(QStringLiteral("Company address or Report Footer is missing..."), widgets::Buttons::Ok,
                        widgets::Icon::Information);
        txt_ReportFooter->setFocus();
        return false;
    }
    // The row and both pictures go in together: if one statement fails, none of them is kept, and
    // the entries stay on the screen.
    const bool saved = shell::guardedCall([&] {
        db::runInTransaction(gConnection, [&] {
            db::Params p{{"name", name},
                         {"contact", txt_ContactPerson->text().trimmed()},
                         {"footer", footer},
                         {"stn", txt_STNNo->text().trimmed()},
                         {"ntn", txt_NTNNo->text().trimmed()}};
            // The one row, whoever made it: a profile saved meanwhile on
            // another workstation is updated, not doubled.
            const QVariant id = gConnection.scalar(QStringLiteral("SELECT MIN(CompanyInfoID) FROM CompanyInfo"));
            qint64 key;
            // MIN over an empty table gives null, which means that there is no profile yet and one
            // must be inserted.
            if (id.isNull() || !id.isValid()) {
                key = gConnection.insertReturning(
                    QStringLiteral("INSERT INTO CompanyInfo (CompanyName, ContactName, LetterHeadFooter, STNNo, NTNNo) "
                                   "VALUES (:name, :contact, :footer, :stn, :ntn) RETURNING CompanyInfoID"),
                    p);
            } else {
                key = id.toLongLong();
                p.insert(QStringLiteral("id"), key);
                gConnection.execute(
                    QStringLiteral("UPDATE CompanyInfo SET CompanyName = :name, ContactName = :contact, "
                                   "LetterHeadFooter = :footer, STNNo = :stn, NTNNo = :ntn "
                                   "WHERE CompanyInfoID = :id"),
                    p);
            }
            // A picture is written only when one was chosen, so a change of text alone leaves the
            // stored images as they are. The key comes from either branch above, so a new row gets
            // its pictures too.
            if (m_logo.chosen)
                gConnection.execute(QStringLiteral("UPDATE CompanyInfo SET CompanyLogo = :b WHERE CompanyInfoID = :id"),
                                    {{"b", *m_logo.chosen}, {"id", key}});
            if (m_header.chosen)
                gConnection.execute(QStringLiteral("UPDATE CompanyInfo SET HeaderImage = :b WHERE CompanyInfoID = :id"),
                                    {{"b", *m_header.chosen}, {"id", key}});
        });
    });
    if (!saved)
        return false;
    // What is saved is the program's company at once: the voucher windows'
    // business unit and the printouts show it without another log-in.
    shell::guardedCall([this] {
        // In a guarded call of its own, because the row is already committed: a failed reload must
        // not turn the result into false.
        core::LoadCompanyProfile();
        // Runs before the focus moves, since it is what enables cmd_Edit, and a disabled button
        // cannot take the focus.
        ShowProfile();
    });
    // The focus stays in the window, so Esc and the keys still reach it.
    cmd_Edit->setFocus();
    return true;
}

} // namespace admin
