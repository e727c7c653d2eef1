/*
 * Tests ParseStartupArgs. It reads argument strings against a keyword template into StartupOptions
 * and returns Run, Error with a message, ShowHelp or ShowVersion. Keywords match without regard to
 * case (portname=P). A keyword takes its value after = or as the next argument (FONT a.font/8),
 * and one bare argument becomes the site. The length limits differ: a screen name is cut to
 * kPubScreenMax, while a port name longer than kPortNameMax is an error.
 */
#include <gtest/gtest.h>

#include "core/StartupOptions.h"

using namespace vorlix;

namespace {
// Takes the vector by value so tests can pass brace lists straight in.
ArgsOutcome Parse(std::vector<std::string> args, StartupOptions& out, std::string& error) {
    return ParseStartupArgs(args, out, error);
}
}  // namespace

TEST(StartupOptions, ReadsEveryTemplateItem) {
    StartupOptions o;
    std::string error;
    ASSERT_EQ(Parse({"ftp://host/pub", "PUBSCREEN=Work", "FONT", "a.font/8", "ICONIFIED", "portname=P",
                     "SETTINGS=/tmp/s.xml", "DOCKY"},
                    o, error),
              ArgsOutcome::Run)
        << error;
    EXPECT_EQ(o.site, "ftp://host/pub");
    EXPECT_EQ(o.pubScreen, "Work");
    EXPECT_EQ(o.font, "a.font/8");
    EXPECT_FALSE(o.fileFont);
    EXPECT_TRUE(o.iconified);
    EXPECT_EQ(o.portName, "P");
    EXPECT_EQ(o.settingsPath, "/tmp/s.xml");
    EXPECT_TRUE(o.docky);
}

TEST(StartupOptions, CutsScreenNameButRefusesLongPortName) {
    StartupOptions o;
    std::string error;
    ASSERT_EQ(Parse({"PORTNAME=" + std::string(kPortNameMax, 'p'), "PUBSCREEN=" + std::string(300, 's')}, o, error),
              ArgsOutcome::Run);
    // Exactly kPortNameMax characters is still accepted unchanged.
    EXPECT_EQ(o.portName, std::string(kPortNameMax, 'p'));
    // The 300-character screen name comes back cut, not refused.
    EXPECT_EQ(o.pubScreen->size(), kPubScreenMax);

    // Cut, the name would open a port other than the one scripts use.
    StartupOptions refused;
    EXPECT_EQ(Parse({"PORTNAME=" + std::string(kPortNameMax + 1, 'p')}, refused, error), ArgsOutcome::Error);
    EXPECT_NE(error.find("PORTNAME"), std::string::npos) << error;
    EXPECT_NE(error.find("49"), std::string::npos) << error;
}

TEST(StartupOptions, RejectsWhatDoesNotFitTheTemplate) {
    const std::vector<std::vector<std::string>> bad = {
        {"one", "two"},           // a second positional argument
        {"PORTNAME"},             // keyword without its value
        {"ICONIFIED=yes", "x", "y"},
    };
    for (const auto& args : bad) {
        StartupOptions o;
        std::string error;
        // args[0] names the failing row in the output.
        EXPECT_EQ(Parse(args, o, error), ArgsOutcome::Error) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(StartupOptions, HelpAndVersionComeFirst) {
    StartupOptions o;
    std::string error;
    EXPECT_EQ(Parse({"--help"}, o, error), ArgsOutcome::ShowHelp);
    // --version wins even after two bare arguments that would otherwise be an error, so help and
    // version are looked for before the template is applied.
    EXPECT_EQ(Parse({"x", "y", "--version"}, o, error), ArgsOutcome::ShowVersion);
}
