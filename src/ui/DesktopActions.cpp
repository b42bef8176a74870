/*
 * Hands the maker's web address and the support mail address to the desktop's default program, and
 * shows the disclaimer in a modal box. The mail function prefixes the mail scheme, so the desktop
 * opens its mail program.
 */
#include "DesktopActions.h"

#include "core/Product.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

namespace crvn
{

void openWithDesktop(const QString& address)
{
    QDesktopServices::openUrl(QUrl(address));
}

void OpenWebPage()
{
    openWithDesktop(kWebAddress);
}

void OpenMailMessage()
{
    openWithDesktop(QStringLiteral("mailto:") + kMailAddress);
}

void ShowDisclaimer(QWidget* parent)
{
    QMessageBox box(QMessageBox::NoIcon, kApplicationTitle, disclaimerText(), QMessageBox::Ok,
                    parent);
    box.setObjectName(QStringLiteral("Disclaimer"));
    box.exec();
}

} // namespace crvn
