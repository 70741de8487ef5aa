/*
 * Builds an error dialog of fixed size from an ErrorDialogContent and tells the caller through
 * exec()'s result whether the program should go on or end. The constructor arranges message,
 * values, comment, buttons and status panels in nested layouts and hands the whole to the dialog
 * at the end; showEvent then centres it on its screen.
 */
#include "app/gui/CMN001Dialog.h"

#include "app/DisplayText.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// ClickFocus keeps these boxes out of the Tab order, so Tab moves between the buttons; the text
// can still be selected and copied.
QPlainTextEdit *readOnlyText(const QString &name, const QString &text) {
    auto *edit = new QPlainTextEdit(crAsLineBreaks(text));
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return edit;
}

QLabel *panel(const QString &name, const QString &text, int width) {
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setFixedWidth(width);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    return label;
}

} // namespace

CMN001Dialog::CMN001Dialog(const ErrorDialogContent &content, QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCMN001"));
    setWindowTitle(QStringLiteral("System Error"));
    // CustomizeWindowHint drops the default title-bar buttons and WindowTitleHint brings back the
    // title alone. Esc still rejects the dialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto *picture = new QLabel;
    picture->setObjectName(QStringLiteral("imgError"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    picture->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    picture->setFixedWidth(64);

    auto *values = new QGridLayout;
    const auto addValue = [values](int row, const QString &caption, const QString &name,
                                   const QString &value) {
        auto *captionLabel = new QLabel(caption);
        auto *valueLabel = new QLabel(value);
        valueLabel->setObjectName(name);
        valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        valueLabel->setStyleSheet(QStringLiteral("font-weight: bold"));
        values->addWidget(captionLabel, row, 0);
        values->addWidget(valueLabel, row, 1);
    };
    addValue(0, QStringLiteral("Error Number"), QStringLiteral("lblErrorNo"), content.errorNo);
    addValue(1, QStringLiteral("Program Name"), QStringLiteral("lblPrgName"), content.prgName);
    addValue(2, QStringLiteral("Routine"), QStringLiteral("lblRoutine"), content.routine);
    addValue(3, QStringLiteral("Log Message"), QStringLiteral("lblLogMessage"), content.logMessage);
    values->setColumnStretch(1, 1);

    auto *comment = new QGroupBox(QStringLiteral("Suggestions / Solutions"));
    comment->setObjectName(QStringLiteral("pnlComment"));
    auto *commentLayout = new QVBoxLayout(comment);
    commentLayout->addWidget(readOnlyText(QStringLiteral("memComment"), content.comment));
    comment->setVisible(!content.comment.isEmpty());

    auto *right = new QVBoxLayout;
    right->addWidget(readOnlyText(QStringLiteral("memMessage"), content.message), 1);
    right->addLayout(values);
    right->addWidget(comment, 1);

    auto *body = new QHBoxLayout;
    body->addWidget(picture);
    body->addLayout(right, 1);

    auto *close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("btnClose"));
    close->setDefault(true);
    close->setAutoDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *exit = new QPushButton;
    exit->setObjectName(QStringLiteral("btnExit"));
    exit->setIcon(style()->standardIcon(QStyle::SP_BrowserStop));
    exit->setToolTip(QStringLiteral("End the application"));
    // Without autoDefault, Enter does not press this button even while it has the focus but goes
    // to the default button, Close; ending the application takes a click or the space bar.
    exit->setAutoDefault(false);
    // ExitApplication is 2, apart from QDialog's Rejected (0) and Accepted (1), so the caller can
    // tell this button from Close and Esc.
    connect(exit, &QPushButton::clicked, this, [this] { done(ExitApplication); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addWidget(exit);

    auto *status = new QStatusBar;
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    status->addWidget(panel(QStringLiteral("pnlStatus0"), QStringLiteral("CMN001"), 80));
    status->addWidget(panel(QStringLiteral("pnlStatus1"), content.versionPanel, 150));
    status->addWidget(panel(QStringLiteral("pnlStatus2"), QStringLiteral("System Error"), 100));

    // Installing this layout makes the dialog the parent of the widgets created above without one,
    // so they are deleted with it; a new widget must join one of these layouts or be given a
    // parent.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 0);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    layout->addWidget(status);

    // The comment box gets 120 more pixels: 440 high with it, 320 when it is hidden.
    setFixedSize(460, content.comment.isEmpty() ? 320 : 440);
    close->setFocus();
}

void CMN001Dialog::showEvent(QShowEvent *event) {
    // On an available area of 1920 x 1040 at 0,0 the centre is (959, 519); a 460 x 320 dialog has
    // its own at (229, 159), so it moves to (730, 360).
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}
