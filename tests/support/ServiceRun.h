#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

// The built service binary run as a process, with no settings file from the environment, no
// display and no session's run-time folder (as under su or a service manager).
struct ServiceRun {
    int status = -1; // exit status; -1 when it crashed or was killed
    QString out;
    QString err;
};

// program: another copy of the binary to run.
inline ServiceRun runService(const QStringList &arguments, int timeoutMs = 60000,
                             const QString &program = QStringLiteral(KORVANE_SERVICE_BINARY)) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("KORVANE_INI"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    process.setProcessEnvironment(env);
    process.start();
    ServiceRun r;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "the service did not end";
    }
    r.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.out = QString::fromUtf8(process.readAllStandardOutput());
    r.err = QString::fromUtf8(process.readAllStandardError());
    return r;
}
