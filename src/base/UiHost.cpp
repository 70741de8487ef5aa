/*
 * Holds the one host pointer through which the service reaches a screen. It starts at a host that
 * does nothing, so uiHost() has an object to return before an installation.
 */
#include "base/UiHost.h"

namespace {

class SilentHost : public UiHost {
public:
    void showErrorDialog(const ErrorDialogContent &) override {}
    void showMessage(MessageKind, const QString &) override {}
    void appendLogLine(const QString &) override {}
    void processMessages() override {}
    void setCursor(CursorKind) override {}
    void setControlText(const QString &, const QString &) override {}
    void setControlVisible(const QString &, bool) override {}
    void setControlHeight(const QString &, int) override {}
    void setStatusPanel(int, const QString &) override {}
    void setTitle(const QString &) override {}
    void closeWindow() override {}
};

SilentHost silentHost;
UiHost *installed = &silentHost;

} // namespace

UiHost &uiHost() {
    return *installed;
}

// The pointer is kept without ownership: a host must outlive its use here. Null puts the silent
// host back.
void installUiHost(UiHost *host) {
    installed = host ? host : &silentHost;
}
