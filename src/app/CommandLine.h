#pragma once

#include <QString>
#include <QStringList>

// The program's command line:
//   morvelintaxis [--ini FILE] [--home DIR] [--headless] [--passes N] [--log FILE]
//                 [--screenshot FILE] [CO co branch [AUTO] | CAT category [AUTO]]
//   morvelintaxis [--ini FILE] [--home DIR] --failed [CO co branch | CAT category]
//   morvelintaxis [--ini FILE] [--home DIR] (--retry ID... | --retry-all) [CO co branch | CAT category]
//   morvelintaxis [--ini FILE] [--home DIR] --purge DAYS [CO co branch | CAT category]
struct CommandLine {
    QString iniFile;
    QString homeDir;
    QString logFile;
    QString screenshotFile;
    bool headless = false;
    bool help = false;
    bool version = false;
    int passes = -1; // -1: until stopped
    bool listFailed = false;
    bool retryAll = false;
    QStringList retryIds; // the words after --retry up to CO or CAT
    int purgeDays = -1;   // --purge DAYS; -1: not asked
    // The positional words, untouched (a leading blank stays).
    QStringList words;
    // Why the command line was refused; empty when it was understood.
    QString error;
};

// arguments: the whole argument list, the program name first. Every word from the first
// positional one on is positional, so a company code may begin with "-".
CommandLine parseCommandLine(const QStringList &arguments);

// The text of --help.
QString commandLineHelp();
