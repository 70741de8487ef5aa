// korvane-wire: the test endpoint as a program. Prints the port it listens on, serves until
// SIGTERM or SIGINT.
#include "endpoint/RowLoad.h"
#include "endpoint/WireEndpoint.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <stdexcept>

namespace {

// Reads the whole file into memory as raw bytes. A file that cannot be opened throws, which main
// reports on stderr before it returns 1.
std::string readFile(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return f.readAll().toStdString();
}

} // namespace

// Setup runs in a fixed order whatever the order of the arguments: identity and reply settings,
// then every --create, then every --load, and only then the listening socket. No Qt event loop is
// run; the main thread waits in sigwait instead.
int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Test-only SQL Server endpoint (TDS 7.4) over SQLite files."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Port on 127.0.0.1 (0: a free one)."), QStringLiteral("n"),
                                  QStringLiteral("0"));
    const QCommandLineOption dir(QStringLiteral("dir"),
                                 QStringLiteral("Folder of the database files <name>.sqlite."),
                                 QStringLiteral("folder"), QStringLiteral("."));
    const QCommandLineOption codepage(QStringLiteral("codepage"),
                                      QStringLiteral("Code page of non-Unicode text (default 1252)."),
                                      QStringLiteral("page"), QStringLiteral("1252"));
    const QCommandLineOption create(
        QStringLiteral("create"),
        QStringLiteral("Create database NAME from a T-SQL schema file first (NAME=FILE)."),
        QStringLiteral("name=file"));
    const QCommandLineOption load(
        QStringLiteral("load"),
        QStringLiteral("Then copy the rows of an embedded database file into database NAME (NAME=FILE)."),
        QStringLiteral("name=file"));
    const QCommandLineOption cert(
        QStringLiteral("cert"),
        QStringLiteral("The server's certificate, PEM (with --key; default: one signing itself)."),
        QStringLiteral("file"));
    const QCommandLineOption key(QStringLiteral("key"), QStringLiteral("The certificate's private key, PEM."),
                                 QStringLiteral("file"));
    const QCommandLineOption noTls(QStringLiteral("no-tls"),
                                   QStringLiteral("Answer every client that the server cannot encrypt."));
    const QCommandLineOption delay(
        QStringLiteral("delay-ms"),
        QStringLiteral("Hold each reply this many milliseconds, as a WAN does (default 0)."),
        QStringLiteral("n"), QStringLiteral("0"));
    parser.addOptions({port, dir, codepage, create, load, cert, key, noTls, delay});
    // Exits the process itself on --help or an unknown option, so nothing below runs in those
    // cases.
    parser.process(app);

    // Blocked before the endpoint exists, because threads started later inherit this mask.
    // Otherwise a signal could end the process by its default action instead of staying pending
    // for sigwait.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    try {
        wire::WireEndpoint endpoint(parser.value(dir), parser.value(codepage).toInt());
        // True when exactly one of the two is given; both or neither pass.
        if (parser.isSet(cert) != parser.isSet(key))
            throw std::runtime_error("--cert and --key go together");
        if (parser.isSet(cert))
            endpoint.setIdentity({readFile(parser.value(cert)), readFile(parser.value(key))});
        endpoint.setEncryptionOffered(!parser.isSet(noTls));
        endpoint.setReplyDelay(parser.value(delay).toInt());
        // The name ends at the first '=' and the rest is the file, so "shop=/tmp/a=b.sql" gives
        // "shop" and "/tmp/a=b.sql".
        for (const QString &spec : parser.values(create))
            endpoint.createDatabase(spec.section(QLatin1Char('='), 0, 0), spec.section(QLatin1Char('='), 1));
        for (const QString &spec : parser.values(load)) {
            // This raw handle belongs to the loop body, which has to close it on both the normal
            // and the failing path.
            sqlite3 *db = endpoint.openRaw(spec.section(QLatin1Char('='), 0, 0));
            try {
                wire::loadRows(db, spec.section(QLatin1Char('='), 1));
            } catch (...) {
                // Closes the handle before the exception goes on to the outer handler, which
                // cannot see db.
                sqlite3_close(db);
                throw;
            }
            sqlite3_close(db);
        }
        endpoint.start(static_cast<uint16_t>(parser.value(port).toUInt()));
        std::printf("%u\n", endpoint.port());
        // Stdout is fully buffered when piped, so without the flush a parent process waiting for
        // the port would not see it.
        std::fflush(stdout);
        int received = 0;
        // A signal that came during setup is still pending here, so the wait returns at once.
        sigwait(&stopSignals, &received);
        endpoint.stop();
    } catch (const std::exception &e) {
        // Errors go to stderr, which leaves stdout to the port number.
        std::fprintf(stderr, "korvane-wire: %s\n", e.what());
        return 1;
    }
    return 0;
}
