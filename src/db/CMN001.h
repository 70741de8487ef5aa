#pragma once

#include <QString>

// Shows the modal error dialog and returns when it is closed.
void sfg_ErrorDlg(const QString &xErrorNo, const QString &xMessage, const QString &xPrgName,
                  const QString &xRoutine);
