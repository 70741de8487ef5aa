/*
 * Shows the service's state and turns clicks and window events into calls on the form logic, which
 * does the work. The first showEvent queues startUp, which runs FormShow and then either
 * FormActivate or a close that was asked for meanwhile. Closing passes through closeEvent, which
 * lets it happen only when neither start-up nor the loop is running; until then the request is
 * remembered and carried out later. Calls started by a button go through runGuarded, so that a
 * standard exception ends in the log and an error box rather than in Qt's event loop.
 */
#include "app/gui/MainWindow.h"

#include "app/MAIN000.h"
#include "base/CloseRequest.h"
#include "base/SysServerUtils.h"
#include "base/UiHost.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace {

QLabel *label(const QString &name, const QString &caption) {
    auto *l = new QLabel(caption);
    l->setObjectName(name);
    return l;
}

QPushButton *button(const QString &name, const QString &caption, QStyle::StandardPixmap glyph) {
    auto *b = new QPushButton(caption);
    b->setObjectName(name);
    b->setIcon(b->style()->standardIcon(glyph));
    // Below its natural width a button may give way, so that all three and the start time fit
    // the window's 390 pixels.
    b->setMinimumWidth(64);
    return b;
}

} // namespace

// The form is held by reference and used up to closeEvent, so it must outlive the window. The
// object names set below are the keys control() looks up; renaming one silently cuts off the
// callers that use the old name.
MainWindow::MainWindow(TfrmMAIN000 &form, QWidget *parent) : QWidget(parent), m_form(form) {
    setObjectName(QStringLiteral("frmMAIN000"));
    setWindowTitle(QStringLiteral("Inter-Company: VIP Loyalty Service"));

    auto *lblLog = label(QStringLiteral("lblLog"), QStringLiteral("KORVANE  LOYALTY SERVICE"));
    lblLog->setAlignment(Qt::AlignCenter);
    lblLog->setFixedHeight(26);
    lblLog->setStyleSheet(
        QStringLiteral("background: #1f4e79; color: white; font-weight: bold; font-size: 11pt;"));
    auto *categoryRow = new QHBoxLayout;
    categoryRow->setContentsMargins(8, 0, 8, 0);
    categoryRow->addWidget(label(QStringLiteral("lblSvrCategory"), QStringLiteral("Server Category:")), 1);
    categoryRow->addWidget(label(QStringLiteral("lblCompanyCnt"), QStringLiteral("No.of.Companies:")));
    auto *pnlSvrCategory = new QFrame;
    pnlSvrCategory->setObjectName(QStringLiteral("pnlSvrCategory"));
    auto *categoryLayout = new QVBoxLayout(pnlSvrCategory);
    categoryLayout->setContentsMargins(0, 0, 0, 0);
    categoryLayout->setSpacing(4);
    categoryLayout->addWidget(lblLog);
    categoryLayout->addLayout(categoryRow);

    auto *lblCO = label(QStringLiteral("lblCO"), QStringLiteral("Processing:"));
    lblCO->setContentsMargins(8, 0, 8, 0);
    auto *lblCOName = label(QStringLiteral("lblCOName"), QStringLiteral("CO"));
    lblCOName->setAlignment(Qt::AlignCenter);
    lblCOName->setStyleSheet(QStringLiteral("font-weight: bold; color: #1f4e79;"));
    auto *pnlHeader = new QFrame;
    pnlHeader->setObjectName(QStringLiteral("pnlHeader"));
    pnlHeader->setStyleSheet(
        QStringLiteral("QFrame#pnlHeader { background: #e8eef5; border-bottom: 1px solid #b8c4d2; }"));
    auto *headerLayout = new QVBoxLayout(pnlHeader);
    headerLayout->setContentsMargins(0, 0, 0, 4);
    headerLayout->setSpacing(2);
    headerLayout->addWidget(pnlSvrCategory);
    headerLayout->addWidget(lblCO);
    headerLayout->addWidget(lblCOName);

    m_memNotes = new QPlainTextEdit;
    m_memNotes->setObjectName(QStringLiteral("memNotes"));
    m_memNotes->setReadOnly(true);
    m_memNotes->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memNotes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The limit counts text blocks, so an entry with a line break in it uses up more than one. It
    // keeps a service that runs for weeks from filling memory with its log.
    m_memNotes->setMaximumBlockCount(kMaxLogLines);
    QFont logFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // A tenth smaller than the system's fixed font, 9 points where that has 10, to get more of a
    // line into the narrow view.
    logFont.setPointSizeF(logFont.pointSizeF() * 0.9);
    m_memNotes->setFont(logFont);

    auto *btnStart = button(QStringLiteral("btnStart"), QStringLiteral(" &Start"), QStyle::SP_MediaPlay);
    auto *btnStop = button(QStringLiteral("btnStop"), QStringLiteral(" &Stop"), QStyle::SP_MediaStop);
    auto *btnClose =
        button(QStringLiteral("btnClose"), QStringLiteral("  &Close "), QStyle::SP_DialogCloseButton);
    auto *lblTimeStarted = label(QStringLiteral("lblTimeStarted"), QStringLiteral("Time Started : 00:00:00"));
    lblTimeStarted->setAlignment(Qt::AlignCenter);
    auto *pnlBottom = new QFrame;
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto *bottomLayout = new QHBoxLayout(pnlBottom);
    bottomLayout->setContentsMargins(4, 6, 4, 6);
    bottomLayout->setSpacing(4);
    bottomLayout->addWidget(btnStart);
    bottomLayout->addWidget(btnStop);
    bottomLayout->addWidget(lblTimeStarted, 1);
    bottomLayout->addWidget(btnClose);

    auto *statusBar = new QStatusBar;
    statusBar->setObjectName(QStringLiteral("StatusBar1"));
    statusBar->setSizeGripEnabled(false);
    const char *const panelTexts[] = {"MAIN000", "Interval : 999 seconds", "Version : 9.9.9.1", ""};
    // The last panel, the last service row's figures, takes what width is left (more when the
    // operator widens the window); its tool tip always holds the whole text.
    const int panelWidths[] = {70, 170, 120, 0};
    // A width of 0 marks the elastic panel. Its Ignored policy takes the text's length out of the
    // layout, so long figures are cut off instead of forcing the window wider, and its stretch of
    // 1 gives it the remaining space. The other three take 360 pixels together. The texts, the
    // widths and kPanels must agree in number.
    for (int i = 0; i < kPanels; ++i) {
        m_panels[i] = label(QStringLiteral("StatusBar1Panel%1").arg(i), QLatin1String(panelTexts[i]));
        if (panelWidths[i] > 0)
            m_panels[i]->setFixedWidth(panelWidths[i]);
        else
            m_panels[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
        m_panels[i]->setFrameShadow(QFrame::Sunken);
        statusBar->addWidget(m_panels[i], panelWidths[i] > 0 ? 0 : 1);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlHeader);
    layout->addWidget(m_memNotes, 1);
    layout->addWidget(pnlBottom);
    layout->addWidget(statusBar);
    resize(390, 436);

    // An exception must not leave a slot, since Qt does not support one passing through its event
    // loop; hence the guard around each handler. A handler may also stay in its call for a long
    // time while events go on being processed, so the other buttons can be clicked meanwhile.
    connect(btnStart, &QPushButton::clicked, this,
            [this] { runGuarded([this] { m_form.btnStartClick(); }); });
    connect(btnStop, &QPushButton::clicked, this, [this] { runGuarded([this] { m_form.btnStopClick(); }); });
    connect(btnClose, &QPushButton::clicked, this,
            [this] { runGuarded([this] { m_form.btnCloseClick(); }); });
}

void MainWindow::appendLogLine(const QString &line) {
    // The view follows the end unless the operator has scrolled up to read.
    m_memNotes->appendPlainText(line);
}

// An index outside 0 to 3 is ignored, so a caller cannot write past m_panels.
void MainWindow::setStatusPanel(int index, const QString &text) {
    if (index < 0 || index >= kPanels)
        return;
    m_panels[index]->setText(text);
    m_panels[index]->setToolTip(text);
}

QString MainWindow::statusPanel(int index) const {
    return index >= 0 && index < kPanels ? m_panels[index]->text() : QString();
}

// The search covers nested children too, so a control is found whichever frame it sits in.
QWidget *MainWindow::control(const QString &name) const {
    return findChild<QWidget *>(name);
}

// Catches what derives from std::exception; anything else passes through to the caller.
void MainWindow::runGuarded(const std::function<void()> &work) {
    try {
        work();
    } catch (const std::exception &e) {
        showError(QString::fromUtf8(e.what()));
    }
}

// The log line comes first because the box may wait for the operator for hours, and the log should
// show the error at the time it happened.
void MainWindow::showError(const QString &text) {
    syss_WriteMemo(text, lmtError, ldIn);
    uiHost().showMessage(MessageKind::Error, text);
    // A close asked for earlier may have been waiting for the work that just failed, so it is
    // carried out here, once the box is gone.
    if (gCloseRequested)
        close();
}

// Usable at any moment, because close() goes through closeEvent: during start-up or a running loop
// the close is put off, otherwise it happens at once. The loop is told to stop before the box is
// dismissed, so that the code waiting behind the box finds the stop already set when it resumes.
void MainWindow::stopAndClose() {
    if (m_form.isRunning())
        m_form.btnStopClick();
    // Rejecting ends the box's exec() as Esc would. Only the active modal box is dismissed, and
    // the error dialog's exit button does not count as pressed.
    if (auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
        box->reject();
    close();
}

void MainWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Show events come again, for instance when a minimised window is restored; the window must
    // not jump back to the centre or start up twice.
    if (m_shown)
        return;
    m_shown = true;
    // The frame counts here, title bar included: the window's position is shifted by the distance
    // between the two centres. With the screen's at (959, 519), the frame's at (300, 250) and the
    // window at (100, 30), it moves to (759, 299).
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - frameGeometry().center() + pos());
    // Start-up runs once the window is on screen, from the event loop, as the first showing does.
    QTimer::singleShot(0, this, &MainWindow::startUp);
}

void MainWindow::startUp() {
    // Closed before its start-up came round: there is nothing to start.
    if (!isVisible()) {
        emit startUpFinished();
        return;
    }
    {
        // Goes back to false at the end of this block, before the close further down; were it
        // still true there, closeEvent would put that close off again and the window would stay
        // open.
        const QScopedValueRollback<bool> startingUp(m_startingUp, true);
        QString error;
        // The error is kept as text rather than shown at once, so that startUpFailed goes out
        // before a box blocks this method.
        try {
            m_form.FormShow();
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
        // An exception's text takes precedence over the form's own reason. An error raised after
        // the services were loaded sends no startUpFailed and only reaches the box below.
        if (!m_form.servicesLoaded()) {
            const QString reason = error.isEmpty() ? m_form.startupFailure() : error;
            if (!reason.isEmpty())
                emit startUpFailed(reason);
        }
        // Still inside the block, so a close requested while this box is open is also put off
        // until start-up has ended.
        if (!error.isEmpty())
            showError(error);
    }
    // A waiting close takes precedence: FormActivate is skipped, so no automatic run begins in a
    // window about to go.
    if (m_closeAfterStartUp) {
        m_closeAfterStartUp = false;
        close();
    } else {
        // The window becomes the active form right after it is shown; no other form of the
        // program can take the focus from it, so this is the only activation.
        runGuarded([this] { m_form.FormActivate(); });
    }
    // Sent on each path through this method, after a failed start-up as well, so a listener can
    // count on it.
    emit startUpFinished();
}

// Start-up is checked before the loop. An ignored event leaves the window open, and the close
// comes later from startUp or from the form.
void MainWindow::closeEvent(QCloseEvent *event) {
    if (m_startingUp) {
        m_closeAfterStartUp = true;
        event->ignore();
        return;
    }
    if (m_form.isRunning()) {
        // The loop is using the connections: it ends at its next safe point and closes then.
        m_form.requestClose();
        event->ignore();
        return;
    }
    // Reached only with no start-up and no loop at work, so nothing is using the connections. A
    // window closed before its queued startUp ran also comes here, so FormClose can be called
    // without FormShow before it.
    m_form.FormClose();
    event->accept();
}
