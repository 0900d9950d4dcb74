/*
 * Builds the fixed-size version dialog: the icon, the file version, a home page link whose address
 * comes from the string table, and an OK button that closes it.
 */
#include "app/AboutDlg.h"

#include "framework/DialogControls.h"
#include "framework/IconRes.h"
#include "model/IniData.h"
#include "res/StringTable.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("id100"));
    setWindowTitle(QStringLiteral("バージョン情報 Velmorak"));
    SetFixedDialogFrame(this);
    setWindowIcon(LoadIconRes(407));

    auto* icon = new QLabel(this);
    icon->setPixmap(LoadIconRes(407).pixmap(32, 32));
    m_Version = new QLabel(QStringLiteral("Velmorak Version %1").arg(GetFileVersionText()), this);
    m_Version->setObjectName(QStringLiteral("id%1").arg(IDC_VERSION));
    auto* label = new QLabel(QStringLiteral("ホームページ"), this);
    const QString address = LoadResString(32773);
    m_Link = new QLabel(this);
    m_Link->setObjectName(QStringLiteral("id%1").arg(IDC_HOMEPAGE));
    m_Link->setTextFormat(Qt::RichText);
    // The one argument fills both places, the target and the visible text. It is escaped because
    // the label reads it as markup: an & in the address has to become &amp;.
    m_Link->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(address.toHtmlEscaped()));
    m_Link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // Only web addresses are opened.
    connect(m_Link, &QLabel::linkActivated, this, [](const QString& link) {
        const QUrl url(link);
        // QUrl returns the scheme in lower case, so an address written with HTTPS passes too,
        // while a file or mailto link does nothing.
        if (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))
            QDesktopServices::openUrl(url);
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("id1"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(m_Version, 0, 1, 1, 2);
    grid->addWidget(label, 1, 1);
    grid->addWidget(m_Link, 1, 2);
    grid->addWidget(buttons, 2, 0, 1, 3);
    // Comes last because the size hint is worked out from the widgets already in the grid.
    setFixedSize(sizeHint());
}
