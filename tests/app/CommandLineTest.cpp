/*
 * Checks parseCommandLine on argument lists built in place: what a good line stores, what an
 * untouched result holds, and which lines are refused. A refusal comes back as text in error, so
 * the tests look at that field instead of catching anything. The help text is only searched for
 * fixed phrases.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, OptionsThenPositionalWords) {
    // The first element stands for the program name and does not turn up in words. A value may
    // follow its option as the next argument (--ini) or after an equals sign (--home=).
    const CommandLine c =
        parseCommandLine({"morvelintaxis", "--ini", "/etc/k.ini", "--home=/opt/k", "--headless", "--passes",
                          "3", "--log", "/var/log/k.log", " CO", "001", "-02", "AUTO"});
    EXPECT_TRUE(c.error.isEmpty()) << c.error.toStdString();
    EXPECT_EQ(c.iniFile, "/etc/k.ini");
    EXPECT_EQ(c.homeDir, "/opt/k");
    EXPECT_EQ(c.logFile, "/var/log/k.log");
    EXPECT_TRUE(c.headless);
    EXPECT_EQ(c.passes, 3);
    // Words are kept as given: the leading blank, and a code that looks like an option.
    EXPECT_EQ(c.words, QStringList({" CO", "001", "-02", "AUTO"}));
}

TEST(CommandLine, DefaultsAndRefusals) {
    const CommandLine plain = parseCommandLine({"morvelintaxis"});
    EXPECT_TRUE(plain.error.isEmpty());
    EXPECT_FALSE(plain.headless);
    // -1 means "not given", which keeps it apart from the 0 that is accepted as a real count
    // below.
    EXPECT_EQ(plain.passes, -1);
    EXPECT_TRUE(plain.words.isEmpty());
    EXPECT_TRUE(plain.iniFile.isEmpty());

    // Refused are counts that are negative or not numbers, an unknown option, options without
    // their value, and --purge combined with --failed.
    for (const QStringList &bad : {QStringList{"m", "--passes", "-1"}, QStringList{"m", "--passes", "two"},
                                   QStringList{"m", "--bogus"}, QStringList{"m", "--ini"},
                                   QStringList{"m", "--purge"}, QStringList{"m", "--purge", "-3"},
                                   QStringList{"m", "--purge", "30", "--failed"}}) {
        SCOPED_TRACE(bad.join(' ').toStdString());
        EXPECT_FALSE(parseCommandLine(bad).error.isEmpty());
    }
    EXPECT_EQ(parseCommandLine({"m", "--passes", "0"}).passes, 0);
    EXPECT_EQ(plain.purgeDays, -1);
    const CommandLine purge = parseCommandLine({"m", "--purge", "30", "CO", "01", "001"});
    EXPECT_TRUE(purge.error.isEmpty()) << purge.error.toStdString();
    EXPECT_EQ(purge.purgeDays, 30);
    EXPECT_EQ(purge.words, QStringList({"CO", "01", "001"}));
}

TEST(CommandLine, HelpNamesEveryOptionAndWord) {
    EXPECT_TRUE(parseCommandLine({"m", "--help"}).help);
    EXPECT_TRUE(parseCommandLine({"m", "--version"}).version);
    const QString help = commandLineHelp();
    for (const char *word :
         {"--ini FILE", "--home DIR", "--headless", "--passes N", "--log FILE", "--screenshot FILE", "--help",
          "--version", "--purge DAYS", "CO company branch [AUTO]", "CAT category [AUTO]", "Exit status"})
        EXPECT_TRUE(help.contains(QLatin1String(word))) << word;
}

} // namespace
