/*
 * Builds the About dialog: an icon beside a column holding the version, a description, one framed
 * contact panel for each entry of the contact table, and a notice about the supplied reference
 * data. A default Close button sits below that column. Each panel's email and web labels are kept
 * in FEmailLabels and FWebLabels. When clicked, a label opens its address through the desktop's
 * handlers, and a failure there shows an error box.
 */
#include "TAboutForm.h"

#include "TLegibleColours.h"
#include "TMouseLabel2.h"
#include "core/ErrorDlg.h"
#include "platform/TProgramPictures.h"
#include "shell/Globals.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// The text of one contact panel; these are static literals, converted to strings when the panel is
// built.
struct ContactDef
{
    const char* heading;
    const char* address;
    const char* email;
    const char* web;
};

// The project has no postal office; both panels lead to its addresses on the web.
const ContactDef cContacts[] = {
    {"For more information on this product contact:", "The Vellora project", "info@vellora.example",
     "https://www.vellora.example/"},
    {"For technical support please contact:", "The Vellora project, technical support",
     "support@vellora.example", "https://www.vellora.example/support/"},
};

// Word wrap lets a long text break within the dialog's fixed width instead of widening it.
QLabel* wrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}
} // namespace

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("AboutForm");
    setWindowTitle("Vellora");
    // The stay-on-top flag is added to the existing flags, so the dialog keeps its own.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    TLegibleColours::OwnBackground(this, QPalette::Window, gBgColor);
    // Without auto-fill, the window colour set just before would not be painted.
    setAutoFillBackground(true);

    auto* picture = new QLabel(this);
    picture->setObjectName("ProgramIcon");
    picture->setPixmap(TProgramPictures::About());
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    VersionLabel = new QLabel("Vellora Version 1.00", this);
    VersionLabel->setObjectName("VersionLabel");
    QFont big = VersionLabel->font();
    big.setBold(true);
    // The version is drawn at 1.4 times the label's point size, so 9 pt becomes 12.6 pt.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    VersionLabel->setFont(big);
    QPalette versionColours = VersionLabel->palette();
    versionColours.setColor(QPalette::WindowText, gFontColor);
    VersionLabel->setPalette(versionColours);
    DescLabel = wrappedLabel(
        "Software to support mammal identification from analysis of hair samples.", this);
    DescLabel->setObjectName("DescLabel");

    auto* text = new QVBoxLayout;
    text->addWidget(VersionLabel);
    text->addWidget(DescLabel);
    // One panel is made for each entry of cContacts, in table order, below the description.
    for (const ContactDef& c : cContacts)
        text->addWidget(ContactPanel(c.heading, c.address, c.email, c.web));
    DemoLabel = wrappedLabel(
        "The reference data supplied with this copy is a demonstration set: its taxonomy and "
        "distributions follow public knowledge, but its hair characteristics and pictures are "
        "illustrative. Do not use it to identify real samples.",
        this);
    DemoLabel->setObjectName("DemoLabel");
    text->addWidget(DemoLabel);

    CloseBn = new QPushButton("&Close", this);
    CloseBn->setObjectName("CloseBn");
    // As the default button, Close answers Enter; it also takes the focus at the end of
    // construction.
    CloseBn->setDefault(true);
    connect(CloseBn, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->addWidget(picture, 0, 0);
    grid->addLayout(text, 0, 1);
    grid->addWidget(CloseBn, 1, 1, Qt::AlignRight);
    // Only the text column stretches, so the picture column keeps the icon's width.
    grid->setColumnStretch(1, 1);
    setFixedWidth(520);
    CloseBn->setFocus();
}

QWidget* TAboutForm::ContactPanel(const QString& heading, const QString& address,
                                  const QString& email, const QString& web)
{
    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* emailLabel = new TMouseLabel2(email, panel);
    auto* webLabel = new TMouseLabel2(web, panel);
    // Each lambda captures its address by value, so a click still opens that panel's own address
    // after this method has returned.
    connect(emailLabel, &TMouseLabel2::clicked, this, [email] { OpenEmailAddress(email); });
    connect(webLabel, &TMouseLabel2::clicked, this, [web] { OpenWebAddress(web); });
    FEmailLabels << emailLabel;
    FWebLabels << webLabel;

    auto* grid = new QGridLayout(panel);
    grid->addWidget(wrappedLabel(heading, panel), 0, 0, 1, 2);
    grid->addWidget(new QLabel(address, panel), 1, 0, 1, 2);
    grid->addWidget(new QLabel("Email", panel), 2, 0);
    grid->addWidget(emailLabel, 2, 1, Qt::AlignLeft);
    grid->addWidget(webLabel, 3, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    return panel;
}

void TAboutForm::OpenWebAddress(const QString& address)
{
    if (!QDesktopServices::openUrl(QUrl(address)))
        ErrorDlg("There was a problem starting your Web Browser", 0);
}

void TAboutForm::OpenEmailAddress(const QString& address)
{
    // The address is put into a mailto URL with a fixed subject.
    if (!QDesktopServices::openUrl(QUrl("mailto:" + address + "?Subject=Vellora")))
        ErrorDlg("There was a problem starting your Email Client software", 0);
}
