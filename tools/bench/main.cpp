// korvane-handwritten: the benchmarked workloads of the replication service written straight on
// the SQLite C API, as the yardstick the service is measured against. It drains store 01's two
// queues of an estate made by `korvane-estate create ... --scenario bench-...` and leaves the same
// rows the service would.
#include "HandJobs.h"
#include "HandQueue.h"

#include <poll.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace {

const char *const kUsage =
    "usage: korvane-handwritten WORK ESTATE_DIR [--passes N] [--pause S]\n"
    "WORK: card-types, member-download, full-download (head-office queue),\n"
    "      member-upload, full-upload (store queue).\n"
    "Each pass reads head office's queue for store 01 (200 rows at most) and then the store's own\n"
    "queue, as one pass of the service over that store does; N passes (default 1), with a pause of\n"
    "S seconds between two (default 0), as the service pauses after the store's row.\n";

using Job = void (*)(hand::Context &, const hand::Trigger &);

// A head-office job that sets the status "9" itself leaves the pass no message to write; the
// others get the pass's "Processed Successfully".
struct Work {
    const char *name;
    Job headOffice;
    Job local;
    const char *headOfficeMessage;
};

const Work kWorks[] = {{"card-types", hand::cardTypesDownload, nullptr, "Processed Successfully"},
                       {"member-download", hand::memberDownload, nullptr, ""},
                       {"full-download", hand::fullMemberDownload, nullptr, ""},
                       {"member-upload", nullptr, hand::memberUpload, ""},
                       {"full-upload", nullptr, hand::fullMemberUpload, ""}};

std::string machineName() {
    char name[HOST_NAME_MAX + 1] = {};
    gethostname(name, sizeof name - 1);
    return std::string(name).substr(0, 20);
}

// What the service does first on every start: read its row of the version table and record the
// start on it, in a transaction of the common database, which stays open for the run as the
// service's does. Returns the version.
std::string recordStart(hand::Db &common, const std::string &machine) {
    const hand::Rows rows =
        common.read(common.prepare("SELECT Version FROM vcVersions WHERE PgmName = 'Morvelintaxis'"));
    const std::string version = rows.rows.empty() ? std::string() : rows.rows[0][0].s;
    hand::Statement &update = common.prepare("UPDATE vcVersions SET Version = ?, LastPCName = ?, Lastupd = ?"
                                             " WHERE PgmName = 'Morvelintaxis'");
    hand::bindTexts(update, {version, machine, hand::today()});
    common.begin();
    common.run(update);
    common.commit();
    return version;
}

// The service waits out its pause in its event loop, a poll with the timer's timeout: the same
// wait here, so that each pass starts as the service's does (late by the kernel's slack on the
// timeout, on a processor that has been idle) and the pauses taken off both sides are alike.
void pause(int seconds) {
    if (seconds > 0)
        poll(nullptr, 0, seconds * 1000);
}

void run(const Work &work, const std::string &dir, int passes, int pauseSeconds) {
    const std::string co = "01", branch = "001";
    hand::Db common(dir + "/common.db");
    const std::string machine = machineName();
    const std::string version = recordStart(common, machine);
    hand::Db hq(dir + "/hq.db");
    hand::Db store(dir + "/store01.db");
    hand::Context c{hq, store, {version, machine}, {}};
    for (int pass = 0; pass < passes; ++pass) {
        if (pass > 0)
            pause(pauseSeconds);
        for (const hand::Trigger &t : hand::pendingHeadOffice(hq, co, branch)) {
            if (!work.headOffice)
                throw std::runtime_error("head-office trigger " + t.txTp + " is not part of this work");
            work.headOffice(c, t);
            hand::closeHeadOffice(hq, t, c.writer, "9", work.headOfficeMessage);
        }
        for (const hand::Trigger &t : hand::pendingLocal(store, co, branch)) {
            if (!work.local)
                throw std::runtime_error("store trigger " + t.txTp + " is not part of this work");
            work.local(c, t);
            hand::closeLocal(store, t, "9", "Processed Successfully.");
        }
    }
}

} // namespace

int main(int argc, char *argv[]) {
    int passes = 1, pauseSeconds = 0;
    bool usable = argc >= 3 && argc % 2 == 1;
    for (int i = 3; usable && i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--passes") == 0)
            passes = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--pause") == 0)
            pauseSeconds = std::atoi(argv[i + 1]);
        else
            usable = false;
    }
    if (!usable) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    for (const Work &work : kWorks) {
        if (std::strcmp(work.name, argv[1]) != 0)
            continue;
        try {
            run(work, argv[2], passes, pauseSeconds);
            return 0;
        } catch (const std::exception &e) {
            std::fprintf(stderr, "korvane-handwritten: %s\n", e.what());
            return 1;
        }
    }
    std::fputs(kUsage, stderr);
    return 2;
}
