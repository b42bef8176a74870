/*
 * Tests the About window of the main MDI window. Each test builds a fresh, shown main window over
 * the test data file in init and destroys it in cleanup, so no tool window carries over from one
 * case to the next. The window is opened with slot button 21 and fetched back through
 * toolWindow(Tool::About). The tests then check its placement inside the MDI area (worked in twips
 * and compared in pixels), its label and button texts against the product constants, and what its
 * buttons do: hand addresses to the desktop URL handlers, open the read-me window and show the
 * disclaimer box. The locale is fixed to US English once, so texts compare the same on every
 * desktop.
 */
#include "app/MDIForm1.h"
#include "core/Product.h"
#include "info/BuildDate.h"
#include "info/frmInfo.h"
#include "support/TestSupport.h"
#include "support/ToolWindows.h"
#include "ui/Placement.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

using namespace crvn;

// Receives the addresses that the desktop would open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Filled in the order the handler is called; the comparison in
    // linkButtonsHandTheAddressesToTheDesktop relies on that order.
    QList<QUrl> urls;
public slots:
    // QDesktopServices finds this by the slot name "open" given to setUrlHandler, so it must stay
    // a slot that takes a const QUrl&.
    void open(const QUrl& url) { urls.append(url); }
};

class TestAbout : public QObject
{
    Q_OBJECT

    test::TestDataFile m_data;
    // Rebuilt in init and reset in cleanup, so a window opened or moved by one test never reaches
    // the next; m_data lives for the whole run.
    std::unique_ptr<MDIForm1> m_main;

    // Opens the window the way a user does, by clicking slot button 21. The result is null if that
    // button opened nothing or opened a window that is not a frmInfo, so every caller checks it.
    frmInfo* openAbout()
    {
        QTest::mouseClick(m_main->slotButton(21), Qt::LeftButton);
        return qobject_cast<frmInfo*>(m_main->toolWindow(Tool::About));
    }

private slots:
    // The button texts and the dates in the version line are compared against English literals,
    // which needs this fixed default locale.
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    // The rectangle is 10500 x 7800 twips, which the later position arithmetic uses as the main
    // window's size.
    void init()
    {
        // A main window that the test screen (800 x 600) holds whole.
        m_main = test::shownMainWindow(m_data, twips::Rect{600, 450, 10500, 7800});
        QVERIFY(m_main);
    }

    void cleanup() { m_main.reset(); }

    void opensInsideTheMainWindowInPlace()
    {
        QWidget* opened = test::openToolBy(*m_main, Tool::About, test::OpenedBy::SlotButton);
        QVERIFY(opened);
        // (10500 - 7740 - 1800) / 2 = 480 and (7800 - 1200 - 5625) / 2 = 487 twips.
        QCOMPARE(opened->pos(), QPoint(32, 32));
        auto* about = qobject_cast<frmInfo*>(m_main->toolWindow(Tool::About));
        QVERIFY(about);
        QCOMPARE(about->windowTitle(), QStringLiteral("About"));
        // This fixes the size that the offsets above were computed from; if the About size
        // changes, this check and the expected position must change together.
        QCOMPARE(QSize(kAboutWidth, kAboutHeight), QSize(7740, 5625));

        QCOMPARE(about->Label1->text(), QStringLiteral("Corvane 2002"));
        // When versionLine finds no date it returns nullopt, and the label then shows the
        // placeholder text.
        QCOMPARE(about->Label2->text(),
                 versionLine(programExecutablePath()).value_or(QStringLiteral("Version and Date")));
        // The copyright, the licence and the data file in use, whole.
        const QString notes = about->Label3->text();
        QVERIFY(notes.contains(kCopyrightLine));
        QVERIFY(notes.contains(QLatin1String("GNU General Public License, version 3 or later")));
        // On failure, QVERIFY2 prints the whole notes text so the missing path can be seen.
        QVERIFY2(notes.contains(m_main->dataFile().path()), qPrintable(notes));
        QVERIFY(about->Label3->isVisible());
        // Label3 must end above the e-mail button, so the notes cannot overlap it.
        QVERIFY(about->Label3->geometry().bottom() < about->Command6->geometry().top());
        QCOMPARE(about->Command6->text(), QStringLiteral("E-mail: ") + kMailAddress);
        QCOMPARE(about->Command3->text(), QStringLiteral("Visit Our Web Site: ") + kWebAddress);
        QCOMPARE(about->Command5->text(), QStringLiteral("More Info"));
        QCOMPARE(about->Command2->text(), QStringLiteral("&Disclaimer"));
        QCOMPARE(about->Command1->text(), QStringLiteral("&OK"));
    }

    void centredInAMaximisedMainWindow()
    {
        // The restored size is set before maximising, so showNormal later has a known size to
        // return to. The second wait checks for a real width increase, because isMaximized can
        // report true before the resize arrives.
        m_main->setTwipsGeometry({0, 0, 9600, 7485});
        m_main->showMaximized();
        QTRY_VERIFY(m_main->isMaximized());
        QTRY_VERIFY(m_main->width() > twips::toPixels(9600));
        frmInfo* about = openAbout();
        QVERIFY(about);
        // The expected corner comes from the same aboutWindowTopLeft that places the window, fed
        // with the maximised size converted back to twips, so the check follows whatever screen
        // size the test runs on.
        const QPoint expected = aboutWindowTopLeft(
            {0, 0, twips::fromPixels(m_main->width()), twips::fromPixels(m_main->height())},
            kAboutWidth, kAboutHeight);
        QCOMPARE(about->pos(), twips::point(expected.x(), expected.y()));
    }

    // Three starting places: the position it opened at, the bottom-right corner of the maximised
    // viewport, and the viewport's origin.
    void staysReachableWhenTheMainWindowIsRestored_data()
    {
        QTest::addColumn<QString>("place");
        QTest::newRow("where it opened") << "opened";
        QTest::newRow("dragged to the far corner") << "far corner";
        QTest::newRow("dragged to the top left") << "top left";
    }
    void staysReachableWhenTheMainWindowIsRestored()
    {
        QFETCH(QString, place);
        m_main->setTwipsGeometry({0, 0, 9600, 7485});
        m_main->showMaximized();
        QTRY_VERIFY(m_main->isMaximized());
        QTRY_VERIFY(m_main->width() > twips::toPixels(9600));
        frmInfo* about = openAbout();
        QVERIFY(about);
        // Subwindows live in the MDI area's viewport, so containment is checked against the
        // viewport's own rectangle.
        QWidget* area = m_main->mdiArea()->viewport();
        if (place == QLatin1String("far corner"))
            about->move(area->width() - about->width(), area->height() - about->height());
        else if (place == QLatin1String("top left"))
            about->move(0, 0);
        const QPoint before = about->pos();
        // The window must start wholly inside, so a later containment failure can only come from
        // the area shrinking.
        QVERIFY(area->rect().contains(about->geometry()));

        m_main->showNormal();
        QTRY_VERIFY(!m_main->isMaximized());
        // The restored width is the 9600 twips set above, converted to pixels.
        QTRY_COMPARE(m_main->width(), twips::toPixels(9600));
        QVERIFY2(area->rect().contains(about->geometry()),
                 qPrintable(QStringLiteral("About at %1,%2 %3x%4 in an area %5x%6")
                                .arg(about->x())
                                .arg(about->y())
                                .arg(about->width())
                                .arg(about->height())
                                .arg(area->width())
                                .arg(area->height())));
        // It moves only as far as it must.
        if (before.x() + about->width() > area->width())
            QCOMPARE(about->x() + about->width(), area->width());
        else
            QCOMPARE(about->x(), before.x());
        if (before.y() + about->height() > area->height())
            QCOMPARE(about->y() + about->height(), area->height());
        else
            QCOMPARE(about->y(), before.y());

        // Growing the area again leaves it where it is.
        const QPoint restored = about->pos();
        // Maximising again must leave the window where the restore put it, not return it to where
        // it was before.
        m_main->showMaximized();
        QTRY_VERIFY(m_main->isMaximized());
        QTRY_VERIFY(m_main->width() > twips::toPixels(9600));
        QCOMPARE(about->pos(), restored);
    }

    // Catching the schemes means no real mail client or browser starts. Both https and http are
    // caught, whichever one the web address uses.
    void linkButtonsHandTheAddressesToTheDesktop()
    {
        UrlCatcher catcher;
        for (const char* scheme : {"mailto", "https", "http"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
        frmInfo* about = openAbout();
        QVERIFY(about);
        QTest::mouseClick(about->Command6, Qt::LeftButton);
        QTest::mouseClick(about->Command3, Qt::LeftButton);
        // The handlers are removed before any comparison, because a failing QCOMPARE returns at
        // once and would leave the handlers pointing at catcher after it is destroyed.
        for (const char* scheme : {"mailto", "https", "http"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        // The click order, e-mail then web, gives the expected order. The mail address arrives
        // with a mailto: prefix and the web address arrives as it is.
        QCOMPARE(catcher.urls,
                 (QList<QUrl>{QUrl(QStringLiteral("mailto:") + kMailAddress), QUrl(kWebAddress)}));
        QCOMPARE(about->Command6->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(about->Command3->cursor().shape(), Qt::PointingHandCursor);
    }

    // More Info opens the read-me as a window of its own (isWindow), and the About window stays
    // open.
    void moreInfoOpensTheReadmeAndOkCloses()
    {
        frmInfo* about = openAbout();
        QVERIFY(about);
        QTest::mouseClick(about->Command5, Qt::LeftButton);
        QWidget* readme = m_main->toolWindow(Tool::Readme);
        QVERIFY(readme);
        QVERIFY(readme->isVisible());
        QVERIFY(readme->isWindow());
        QVERIFY(about->isVisible());

        // The QPointer turns null once frmInfo is deleted. Deletion can happen after the click
        // returns, so the check is repeated until it does.
        QPointer<frmInfo> guard(about);
        QTest::mouseClick(about->Command1, Qt::LeftButton);
        QTRY_VERIFY(!guard);
        QVERIFY(!m_main->toolWindow(Tool::About));
        QVERIFY(readme->isVisible());
    }

    void disclaimerIsTheSameBoxFromToolbarAndAbout()
    {
        QString toolbarText, toolbarTitle;
        QToolBar* toolbar = m_main->Toolbar1;
        QAction* key = toolbar->findChild<QAction*>(QStringLiteral("Disclaimer"));
        QVERIFY(key);
        // The closer must be armed before the click, because the modal box runs its own event loop
        // inside the click; it records the box's text and title, then closes it.
        test::closeNextModal(&toolbarText, &toolbarTitle);
        QTest::mouseClick(toolbar->widgetForAction(key), Qt::LeftButton);
        QCOMPARE(toolbarTitle, QStringLiteral("Corvane 2002"));
        QCOMPARE(toolbarText, disclaimerText());
        QVERIFY(toolbarText.contains(QStringLiteral("\"as is\"")));
        QVERIFY(toolbarText.contains(QStringLiteral("without warranties of any kind")));
        QVERIFY(toolbarText.contains(QStringLiteral("liable")));

        frmInfo* about = openAbout();
        QVERIFY(about);
        QString aboutText, aboutTitle;
        test::closeNextModal(&aboutText, &aboutTitle);
        QTest::mouseClick(about->Command2, Qt::LeftButton);
        QCOMPARE(aboutTitle, toolbarTitle);
        QCOMPARE(aboutText, toolbarText);

        // Alt+D, the button's access key, shows it too.
        m_main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
        QString keyText;
        test::closeNextModal(&keyText);
        QTest::keyClick(about->Command1, Qt::Key_D, Qt::AltModifier);
        // An access key presses its button with a short animation.
        QTRY_COMPARE(keyText, toolbarText);
        // The About window stays open behind it.
        QVERIFY(about->isVisible());
    }
};

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
