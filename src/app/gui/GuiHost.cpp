/*
 * Carries out the program's UI requests on a MainWindow: control changes go straight to the
 * window, log lines to its view and the log file, and boxes block in exec() until answered. With
 * an m_onBox callback a box is shown, handed over and hidden without waiting. Once the error
 * dialog's exit button has set m_ending, later boxes return unshown.
 */
#include "app/gui/GuiHost.h"

#include "app/DisplayText.h"
#include "app/gui/CMN001Dialog.h"
#include "app/gui/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>

void GuiHost::showErrorDialog(const ErrorDialogContent &content) {
    if (m_ending)
        return;
    CMN001Dialog dialog(content, &m_window);
    if (m_onBox) {
        dialog.show();
        m_onBox(dialog, errorDialogLine(content));
        dialog.hide();
        return;
    }
    if (dialog.exec() == CMN001Dialog::ExitApplication) {
        // Set before close(), so that boxes raised while the window closes, or while a running
        // loop winds down, stay unseen.
        m_ending = true;
        m_window.close();
    }
}

void GuiHost::showMessage(MessageKind kind, const QString &text) {
    if (m_ending)
        return;
    // Both arrays are indexed by the value of MessageKind and must keep its order; a new kind
    // needs an entry in each.
    static const QMessageBox::Icon icons[] = {QMessageBox::Critical, QMessageBox::Warning,
                                              QMessageBox::Information};
    static const char *const captions[] = {"Error", "Warning", "Information"};
    const int k = static_cast<int>(kind);
    QMessageBox box(icons[k], QLatin1String(captions[k]), crAsLineBreaks(text), QMessageBox::Ok, &m_window);
    if (m_onBox) {
        box.show();
        m_onBox(box, text);
        box.hide();
        return;
    }
    box.exec();
}

void GuiHost::appendLogLine(const QString &line) {
    m_window.appendLogLine(line);
    m_log.append(line);
}

void GuiHost::processMessages() {
    // Clicks and close requests are handled inside this call, so a button's slot can run before
    // the caller gets control back.
    QApplication::processEvents();
}

void GuiHost::setCursor(CursorKind kind) {
    if (kind == CursorKind::Default) {
        // Qt stacks override cursors; the normal one returns only when the stack is empty.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        return;
    }
    const Qt::CursorShape shape = kind == CursorKind::Busy   ? Qt::WaitCursor
                                  : kind == CursorKind::Hand ? Qt::PointingHandCursor
                                                             : Qt::BusyCursor;
    // Replacing the top entry keeps the stack one deep through repeated calls.
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(shape);
    else
        QApplication::setOverrideCursor(shape);
}

// An unknown name, or a control that is neither label nor button, changes nothing: both casts give
// null.
void GuiHost::setControlText(const QString &control, const QString &text) {
    QWidget *widget = m_window.control(control);
    if (auto *label = qobject_cast<QLabel *>(widget))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(widget))
        button->setText(text);
}

void GuiHost::setControlVisible(const QString &control, bool visible) {
    if (QWidget *widget = m_window.control(control))
        widget->setVisible(visible);
}

void GuiHost::setControlHeight(const QString &control, int height) {
    if (QWidget *widget = m_window.control(control))
        widget->setFixedHeight(height);
}

void GuiHost::setStatusPanel(int index, const QString &text) {
    m_window.setStatusPanel(index, text);
}

void GuiHost::setTitle(const QString &title) {
    QGuiApplication::setApplicationDisplayName(title);
}

void GuiHost::closeWindow() {
    m_window.close();
}
