#pragma once

#include "app/MAIN000.h"
#include "app/gui/GuiHost.h"
#include "app/gui/MainWindow.h"
#include "support/ServiceEstate.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStringList>
#include <QTimer>

#include <memory>

// The window over a real estate, with the window's own host installed.
class WindowTest : public ServiceEstateTest {
protected:
    void SetUp() override {
        ServiceEstateTest::SetUp();
        window = std::make_unique<MainWindow>(form);
        gui = std::make_unique<GuiHost>(*window);
        installUiHost(gui.get());
    }
    void TearDown() override {
        installUiHost(&host);
        gui.reset();
        window.reset();
        ServiceEstateTest::TearDown();
    }
    // Shows the window and waits until its start-up has run.
    void showAndStart() {
        bool finished = false;
        QObject::connect(window.get(), &MainWindow::startUpFinished, [&finished] { finished = true; });
        window->show();
        QElapsedTimer waited;
        waited.start();
        while (!finished && waited.elapsed() < 30000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        ASSERT_TRUE(finished) << "start-up did not finish within 30 s";
    }
    bool shown(const char *name) { return window->control(name)->isVisible(); }
    QString log() { return qobject_cast<QPlainTextEdit *>(window->control("memNotes"))->toPlainText(); }
    // True when a line of the log view matches pattern.
    bool logHasLine(const QString &pattern) {
        return !log().split('\n').filter(QRegularExpression(pattern)).isEmpty();
    }

    TfrmMAIN000 form;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<GuiHost> gui;
};

// Accepts every message box that comes up and keeps its text.
class BoxWatcher {
public:
    BoxWatcher() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->accept();
            }
        });
        m_timer.start(10);
    }
    QStringList texts;

private:
    QTimer m_timer;
};
