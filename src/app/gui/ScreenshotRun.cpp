#include "app/gui/ScreenshotRun.h"

#include "app/ProgramOutput.h"
#include "app/gui/GuiHost.h"
#include "app/gui/MainWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPixmap>

namespace {

// Buttons shown or hidden since events were last processed are not yet laid out.
void settleLayouts() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// The window with the box centred over it, as the operator would see them; the picture grows
// to hold a box wider or taller than the window.
QPixmap pictureWithBox(MainWindow &window, QWidget &box) {
    settleLayouts();
    const QPixmap under = window.grab();
    const QPixmap over = box.grab();
    const QSize underSize = under.deviceIndependentSize().toSize();
    const QSize overSize = over.deviceIndependentSize().toSize();
    const QSize size = underSize.expandedTo(overSize);
    QPixmap picture(size * under.devicePixelRatio());
    picture.setDevicePixelRatio(under.devicePixelRatio());
    picture.fill(window.palette().color(QPalette::Window));
    QPainter painter(&picture);
    const auto centred = [&size](const QSize &part) {
        return QPoint((size.width() - part.width()) / 2, (size.height() - part.height()) / 2);
    };
    painter.drawPixmap(centred(underSize), under);
    painter.drawPixmap(centred(overSize), over);
    return picture;
}

} // namespace

ScreenshotRun::ScreenshotRun(MainWindow &window, GuiHost &host, QString file,
                             std::function<void(const QString &)> sayWhy)
    : m_window(window), m_file(std::move(file)), m_sayWhy(std::move(sayWhy)) {
    host.setUnattended([this](QWidget &box, const QString &text) {
        if (m_endedByBox)
            return;
        m_endedByBox = true;
        save(pictureWithBox(m_window, box));
        m_sayWhy(text);
        m_window.close();
    });
    QObject::connect(&m_window, &MainWindow::startUpFinished, &m_window, [this] {
        if (!m_endedByBox && m_window.isVisible()) {
            settleLayouts();
            save(m_window.grab());
        }
        m_window.close();
    });
}

void ScreenshotRun::save(const QPixmap &picture) const {
    if (!picture.save(m_file))
        writeFailure(QStringLiteral("Cannot save ") + m_file);
}
