/*
 * Builds and runs the loan window, in which three of four inputs (amount P, rate R, term Y,
 * monthly payment M) yield the fourth. Calculate picks the unknown: either the answer still
 * standing in m_answer, or else the first empty box in the order payment, amount, term, rate. It
 * then runs the matching solve branch and records whether it wrote an answer. Every user edit
 * reaches inputChanged, which empties a standing answer computed from the changed input. m_writing
 * marks the window's own writes so that they are not taken for edits. All geometry is given in
 * twips and turned into pixels by twips::rect.
 */
#include "frmLoan.h"
#include "ui/AccessibleNames.h"

#include "LoanMath.h"
#include "format/Format.h"
#include "ui/Twips.h"
#include "ui/WindowSupport.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>

namespace
{

// Window size in twips, used both to centre the buttons and to place the window.
constexpr int kWidth = 7215;
constexpr int kHeight = 3855;

// Rows under the banner: heading on the left, box on the right.
constexpr int kHeadingLeft = 240;
constexpr int kHeadingWidth = 3135;
constexpr int kBoxLeft = 3495;
constexpr int kBoxWidth = 3480;
constexpr int kBoxHeight = 315;

constexpr int kButtonTop = 3000;
constexpr int kButtonWidth = 1455;
constexpr int kButtonHeight = 420;
constexpr int kButtonGap = 240;

const QColor kBlue(0, 0, 255);
const QColor kLightCyan(192, 255, 255);

const QString kCurrency = QStringLiteral("currency");

// The widget gets its parent at construction, so Qt's parent ownership deletes it with the window;
// the object name is set for lookup by name.
template <typename T> T* named(QWidget* parent, const char* name)
{
    auto* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Empty when the text is not a number; each solve branch stops at the first such box.
std::optional<double> numberIn(const QLineEdit& box)
{
    return crvn::fmt::toNumber(box.text());
}

// The hourglass over the program for as long as it lives.
class WaitCursor
{
public:
    // Restored in the destructor, so the cursor comes back on every path out of the scope that
    // holds it.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

// Controls must exist before connectControls wires them; Form_Load runs last so that the option
// and the focus are set on finished widgets.
frmLoan::frmLoan(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmLoan"));
    setWindowTitle(QStringLiteral("Loan Calculator"));
    // CustomizeWindowHint with only these hints leaves out minimise and maximise buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    buildControls();
    connectControls();
    Form_Load();
}

void frmLoan::buildControls()
{
    const QFont font = crvn::designFont(8.25, true);
    setFont(font);

    Label5 = named<QLabel>(this, "Label5");
    Label5->setText(QStringLiteral("Calculate any one unknown by giving three known numbers"));
    QFont banner = font;
    banner.setPointSizeF(12);
    Label5->setFont(banner);
    Label5->setAlignment(Qt::AlignCenter);
    Label5->setWordWrap(true);
    QPalette bannerColours = Label5->palette();
    bannerColours.setColor(QPalette::Window, kLightCyan);
    bannerColours.setColor(QPalette::WindowText, kBlue);
    Label5->setPalette(bannerColours);
    Label5->setAutoFillBackground(true);
    // The banner spans the window less 120 twips on each side: 7215 - 240 = 6975 wide.
    Label5->setGeometry(crvn::twips::rect(120, 120, kWidth - 240, 645));

    // The pointers are taken by reference so that the lambda fills the member fields themselves.
    const auto row = [this](QLabel*& heading, const char* headingName, const QString& caption,
                            QLineEdit*& box, const char* boxName, int top) {
        heading = named<QLabel>(this, headingName);
        heading->setText(caption);
        heading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        heading->setGeometry(crvn::twips::rect(kHeadingLeft, top, kHeadingWidth, kBoxHeight));
        box = named<QLineEdit>(this, boxName);
        crvn::nameInput(*box, heading->text());
        box->setGeometry(crvn::twips::rect(kBoxLeft, top, kBoxWidth, kBoxHeight));
    };
    // The money headings name the currency that the money boxes show.
    row(Label1, "Label1", crvn::loan::moneyHeading(QStringLiteral("Amount of Loan")), P, "P", 900);
    row(Label2, "Label2", QStringLiteral("Interest Rate (%)"), R, "R", 1320);

    Frame1 = named<QGroupBox>(this, "Frame1");
    Frame1->setTitle(QStringLiteral("Years In Loan"));
    Frame1->setGeometry(crvn::twips::rect(kHeadingLeft, 1680, kHeadingWidth, 660));
    OptionYear = named<QRadioButton>(Frame1, "OptionYear");
    OptionYear->setText(QStringLiteral("Years"));
    OptionYear->setGeometry(crvn::twips::rect(120, 300, 1350, 285));
    OptionMonth = named<QRadioButton>(Frame1, "OptionMonth");
    OptionMonth->setText(QStringLiteral("Months"));
    OptionMonth->setGeometry(crvn::twips::rect(1620, 300, 1395, 285));

    Y = named<QPlainTextEdit>(this, "Y");
    Y->setGeometry(crvn::twips::rect(kBoxLeft, 1740, kBoxWidth, 570));
    // Tab leaves the multi-line term box instead of inserting a tab character.
    Y->setTabChangesFocus(true);
    Y->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Y->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Y->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    crvn::nameInput(*Y, Frame1->title());

    row(Label4, "Label4", crvn::loan::moneyHeading(QStringLiteral("Monthly Payment")), M, "M",
        2490);

    Command1 = named<QPushButton>(this, "Command1");
    Command1->setText(QStringLiteral("C&lear"));
    Command2 = named<QPushButton>(this, "Command2");
    Command2->setText(QStringLiteral("&Calculate"));
    Command3 = named<QPushButton>(this, "Command3");
    Command3->setText(QStringLiteral("Clos&e"));
    // Centres the three buttons: (7215 - 3 * 1455 - 2 * 240) / 2 = 1185, so they start at 1185,
    // 2880 and 4575.
    int left = (kWidth - 3 * kButtonWidth - 2 * kButtonGap) / 2;
    for (QPushButton* button : {Command1, Command2, Command3}) {
        button->setGeometry(crvn::twips::rect(left, kButtonTop, kButtonWidth, kButtonHeight));
        left += kButtonWidth + kButtonGap;
    }

    // In reading order: the term's options stand before its box, the buttons last.
    QWidget* const tabOrder[] = {P, R, OptionYear, OptionMonth, Y, M, Command1, Command2, Command3};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void frmLoan::connectControls()
{
    // P and M are filtered for the focus loss that shows them as money, Y for the Enter key.
    P->installEventFilter(this);
    M->installEventFilter(this);
    Y->installEventFilter(this);
    // Each option is connected twice: here to retitle the frame, and at the loop below to
    // inputChanged.
    connect(OptionYear, &QRadioButton::clicked, this, &frmLoan::OptionYear_Click);
    connect(OptionMonth, &QRadioButton::clicked, this, &frmLoan::OptionMonth_Click);
    connect(Command1, &QPushButton::clicked, this, &frmLoan::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmLoan::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmLoan::Command3_Click);
    // No answer outlives what it was computed from.
    for (QLineEdit* box : {P, R, M})
        connect(box, &QLineEdit::textChanged, this, [this, box] { inputChanged(box); });
    // QPlainTextEdit's textChanged carries no text, so Y needs its own connection.
    connect(Y, &QPlainTextEdit::textChanged, this, [this] { inputChanged(Y); });
    for (QRadioButton* option : {OptionYear, OptionMonth})
        connect(option, &QRadioButton::clicked, this, [this, option] { inputChanged(option); });
    crvn::installDefaultButton(*this, *Command2);
}

void frmLoan::Form_Load()
{
    OptionYear->setChecked(true);
    crvn::placeToolWindow(*this, kWidth, kHeight);
    P->setFocus(); // the window opens ready for the first value
}

bool frmLoan::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Y && event->type() == QEvent::ShortcutOverride) {
        // Enter in the term box belongs to the default button, not to a new line.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keypad Enter carries KeypadModifier; masking it lets both Enter keys count, while Shift
        // or Ctrl with Enter still reach the box.
        const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            modifiers == Qt::NoModifier)
            return true;
    }
    if (event->type() == QEvent::FocusOut) {
        // Only a move of the focus inside the window counts, not a switch to another window.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus lost to another window or to a popup leaves the text unformatted.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == P)
                P_LostFocus();
            else if (watched == M)
                M_LostFocus();
        }
    }
    // Every other event still goes on to the base handler.
    return QWidget::eventFilter(watched, event);
}

void frmLoan::showAsMoney(QLineEdit& box)
{
    // The same number in another form: nothing computed from it changes.
    const QScopedValueRollback writing(m_writing, true);
    // A text that is not a number stays as typed; m_writing keeps the reformatting from clearing
    // an answer.
    if (const auto number = numberIn(box))
        box.setText(crvn::fmt::formatNumber(*number, kCurrency));
}

QWidget* frmLoan::boxOf(Unknown unknown) const
{
    switch (unknown) {
    case Unknown::Payment:
        return M;
    case Unknown::Amount:
        return P;
    case Unknown::Term:
        return Y;
    case Unknown::Rate:
        break;
    }
    return R;
}

QString frmLoan::textOf(const QWidget* box) const
{
    // Y is a plain-text editor, not a line edit; any other widget, such as an option, gives an
    // empty text.
    if (box == Y)
        return Y->toPlainText();
    const auto* line = qobject_cast<const QLineEdit*>(box);
    return line ? line->text() : QString();
}

void frmLoan::setTextOf(QWidget* box, const QString& text)
{
    // Guards the write so that the textChanged it raises does not count as a user edit.
    const QScopedValueRollback writing(m_writing, true);
    if (box == Y)
        Y->setPlainText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(text);
}

void frmLoan::inputChanged(QWidget* changed)
{
    // Writes made by the window itself (answers, clears, money forms) are ignored here.
    if (m_writing)
        return;
    const bool option = changed == OptionYear || changed == OptionMonth;
    // Options hold no text, so only boxes get a number note.
    if (!option)
        crvn::showBoxNote(*changed, crvn::numberNote(textOf(changed)));
    if (!m_answer)
        return;
    QWidget* answer = boxOf(*m_answer);
    // Typing into the answer box makes its value a given one, so nothing is cleared.
    if (changed == answer) { // the user's own number now
        m_answer.reset();
        return;
    }
    // The options say how a given term is read; a term that was the answer does not use them.
    if (option && *m_answer == Unknown::Term)
        return;
    // The answer, its note and a stale "Unpayable" title are removed, so nothing shown depends on
    // the old input.
    setTextOf(answer, QString());
    crvn::showBoxNote(*answer, QString());
    if (Frame1->title() == QLatin1String("Unpayable Loan !!!"))
        Frame1->setTitle(QStringLiteral("Time In Loan"));
    m_answer.reset();
}

void frmLoan::P_LostFocus()
{
    showAsMoney(*P);
}

void frmLoan::M_LostFocus()
{
    showAsMoney(*M);
}

void frmLoan::OptionYear_Click()
{
    // The title follows the option's state at the moment of the click.
    Frame1->setTitle(OptionYear->isChecked() ? QStringLiteral("Years in Loan")
                                             : QStringLiteral("Months in Loan"));
}

void frmLoan::OptionMonth_Click()
{
    Frame1->setTitle(OptionMonth->isChecked() ? QStringLiteral("Months in Loan")
                                              : QStringLiteral("Years in Loan"));
}

void frmLoan::Command1_Click()
{
    {
        // The boxes are cleared under m_writing, so the state below is reset once instead of once
        // per box.
        const QScopedValueRollback writing(m_writing, true);
        P->clear();
        R->clear();
        Y->clear();
        M->clear();
    }
    m_answer.reset();
    for (QWidget* box : {static_cast<QWidget*>(P), static_cast<QWidget*>(R),
                         static_cast<QWidget*>(Y), static_cast<QWidget*>(M)})
        crvn::showBoxNote(*box, QString());
    // After a term answer both options are unchecked; Clear restores Years and its frame title.
    if (!OptionYear->isChecked() && !OptionMonth->isChecked()) {
        OptionYear->setChecked(true);
        OptionYear_Click();
    }
}

void frmLoan::Command2_Click()
{
    // Marks the given boxes before solving, so a box that cannot be read is framed even when
    // solving then fails.
    markTextsThatAreNoNumbers();
    // An answer still standing is solved for again, never read as given; otherwise the first
    // empty box is the unknown.
    std::optional<Unknown> unknown = m_answer;
    if (!unknown) {
        // Example: P, R and Y filled with M empty solves for the payment. With all four filled and
        // no standing answer, nothing is solved.
        for (const Unknown candidate :
             {Unknown::Payment, Unknown::Amount, Unknown::Term, Unknown::Rate}) {
            if (textOf(boxOf(candidate)).isEmpty()) {
                unknown = candidate;
                break;
            }
        }
    }
    if (unknown) {
        bool answered = false;
        switch (*unknown) {
        case Unknown::Payment:
            answered = solvePayment();
            break;
        case Unknown::Amount:
            answered = solveAmount();
            break;
        case Unknown::Term:
            answered = solveTerm();
            break;
        case Unknown::Rate:
            answered = solveRate();
            break;
        }
        // A failed re-solve empties the stale answer; an unknown found by emptiness is already
        // empty.
        if (!answered && m_answer)
            setTextOf(boxOf(*unknown), QString());
        m_answer = answered ? unknown : std::nullopt;
    }
    // Runs whether or not anything was solved.
    crvn::sendTab(*this);
}

void frmLoan::Command3_Click()
{
    close();
}

std::optional<double> frmLoan::termInMonths() const
{
    // Y is read with toNumber; the Years option tells loan::termInMonths how to read the number.
    const auto term = crvn::fmt::toNumber(Y->toPlainText());
    if (!term)
        return std::nullopt;
    return crvn::loan::termInMonths(*term, OptionYear->isChecked());
}

void frmLoan::markTextsThatAreNoNumbers()
{
    for (QLineEdit* box : {P, R, M}) {
        // The standing answer box holds output, not a given, so it is not marked.
        if (!m_answer || box != boxOf(*m_answer))
            crvn::showBoxNote(*box, crvn::givenNote(box->text()));
    }
    // The term box also holds the texts of a term answer, which are no term.
    if (m_answer != Unknown::Term)
        crvn::showBoxNote(*Y, crvn::givenNote(Y->toPlainText()));
}

// Qt will not uncheck the checked button of an auto-exclusive group, so exclusivity is turned off
// for the unchecking and turned back on after it.
void frmLoan::deselectOptions()
{
    for (QRadioButton* option : {OptionYear, OptionMonth}) {
        option->setAutoExclusive(false);
        option->setChecked(false);
    }
    for (QRadioButton* option : {OptionYear, OptionMonth})
        option->setAutoExclusive(true);
}

bool frmLoan::solvePayment()
{
    const auto amount = numberIn(*P);
    const auto rate = numberIn(*R);
    const auto months = termInMonths();
    if (!amount || !rate || !months)
        return false;
    // An empty result from monthlyPayment means no answer, and M is left as it was.
    const auto payment = crvn::loan::monthlyPayment(*amount, *rate, *months);
    if (!payment)
        return false;
    setTextOf(M, crvn::fmt::formatNumber(*payment, kCurrency));
    return true;
}

bool frmLoan::solveAmount()
{
    const auto payment = numberIn(*M);
    const auto rate = numberIn(*R);
    const auto months = termInMonths();
    if (!payment || !rate || !months)
        return false;
    const auto amount = crvn::loan::loanAmount(*payment, *rate, *months);
    if (!amount)
        return false;
    setTextOf(P, crvn::fmt::formatNumber(*amount, kCurrency));
    return true;
}

bool frmLoan::solveTerm()
{
    const auto amount = numberIn(*P);
    const auto rate = numberIn(*R);
    const auto payment = numberIn(*M);
    if (!amount || !rate || !payment)
        return false;
    const auto term = crvn::loan::loanTerm(*amount, *rate, *payment);
    if (!term)
        return false;
    // Both outcomes put text rather than a number into Y and return true, so the next Calculate
    // solves for the term again instead of reading it. The options are deselected because they
    // describe a given term, not this text.
    if (term->payable) {
        setTextOf(Y, crvn::loan::termText(term->years, term->months));
        deselectOptions();
        Frame1->setTitle(QStringLiteral("Time In Loan"));
    } else {
        setTextOf(Y, crvn::loan::minimumPaymentText(term->minimumPayment));
        deselectOptions();
        Frame1->setTitle(QStringLiteral("Unpayable Loan !!!"));
    }
    return true;
}

bool frmLoan::solveRate()
{
    // No rate from a text that is no number.
    const auto months = termInMonths();
    // Unlike the other branches, the rate box is never read here.
    const auto amount = numberIn(*P);
    const auto payment = numberIn(*M);
    if (!months || !amount || !payment)
        return false;
    crvn::loan::RateSearch search;
    {
        // The hourglass is shown only for the duration of the search.
        const WaitCursor hourglass;
        search = crvn::loan::searchRate(*amount, *months, *payment);
    }
    if (search.belowZero) {
        // Payments that add up to less than the amount: only a rate below 0 % gives them.
        crvn::showBoxNote(*R, QStringLiteral("Below 0 %: the payments add up to less than the "
                                             "amount of the loan"));
        // Returning false records no answer, but the note about the rate stays on R.
        return false;
    }
    // A search that could not compute a payment has no rate to show.
    if (!search.finished)
        return false;
    // The rate is shown with three decimals.
    setTextOf(R, crvn::fmt::formatNumber(search.rate, QStringLiteral("0.000")));
    return true;
}
