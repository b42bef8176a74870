#pragma once

class QString;
class QWidget;

// What the program hands to the desktop, and the disclaimer message: the operations that the
// toolbar and the About window share.
namespace crvn
{

// Opens an address with the desktop's default program (browser, mail program); failures are
// ignored.
void openWithDesktop(const QString& address);

// The maker's web page in the browser.
void OpenWebPage();
// A new mail to the support address.
void OpenMailMessage();

// The disclaimer in a message box titled with the application's title; waits for OK.
void ShowDisclaimer(QWidget* parent);

} // namespace crvn
