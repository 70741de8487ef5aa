#pragma once

#include "base/UiHost.h"

#include <QDialog>

// The modal error dialog "System Error": the message, the error number, program name, routine
// and log message, the "Suggestions / Solutions" panel (hidden when there is no comment), a
// "Close" button (Enter) and an exit button that asks for the whole application to end.
class CMN001Dialog : public QDialog {
    Q_OBJECT
public:
    // exec() result of the exit button.
    static constexpr int ExitApplication = 2;

    explicit CMN001Dialog(const ErrorDialogContent &content, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
};
