// The program itself on a private X server and a private session bus,
// read from another process over the accessibility bus as a screen reader
// reads it.
#include "ProgramLaunch.h"
#include "XServer.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace tn::test;

namespace {

TEST(ProgramAccessibilityTest, AnotherProcessReadsTheFormsFieldsWithTheirRolesAndValues)
{
    XServer server;
    ASSERT_TRUE(server.running()) << server.error();
    TempDir dir;
    const std::filesystem::path program = LinkProgram(dir.path());
    std::filesystem::copy_file(TN_PRIMARY_FILE, dir / std::filesystem::path(TN_PRIMARY_FILE).filename().string());

    const std::string busFile = (dir / "bus-address").string();
    ChildProcess bus({ "dbus-daemon", "--session", "--nofork", "--print-address=1" }, server.display(), {}, busFile);
    ASSERT_TRUE(bus.started());
    std::string address;
    ASSERT_TRUE(WaitUntil(
        [&] {
            std::ifstream in(busFile);
            std::getline(in, address);
            return !address.empty();
        },
        30));
    // The program, its accessibility bridge and the reader meet on this bus.
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    unsetenv("NO_AT_BRIDGE");
    std::vector<std::string> environment = ProgramEnvironment(dir.path());
    environment.erase(std::remove(environment.begin(), environment.end(), "NO_AT_BRIDGE=1"), environment.end());
    ChildProcess child({ program.string() }, server.display(), environment);
    ASSERT_TRUE(child.started());

    const auto read = [&] {
        std::string out;
        RunToEnd({ "/usr/bin/python3", TN_ATSPI_READER, "--ids", "TablinumNova" }, server.display(), &out);
        return out;
    };
    // A hang guard only: the program starts slowly on a busy machine.
    std::string fields;
    WaitUntil(
        [&] {
            fields = read();
            return fields.find("Field: InsuranceCarrier|") != std::string::npos || child.poll();
        },
        240, 0.5);
    // Each line: identifier, role, name, text, focus and the box on the screen.
    for (const char* line : { "|label|Last name|Last name||", "Field: LastName|entry||Becker||",
             "Field: FirstName|entry||Anna||", "Field: BirthDate|combo box||3/14/1961||",
             "Field: InsuranceCarrier|combo box||AOK||" })
        EXPECT_NE(fields.find(line), std::string::npos) << line << " in\n" << fields;

    // A press where the reader says Last name lies enters it, and the reader hears it focused.
    const size_t at = fields.find("Field: LastName|entry||Becker||");
    ASSERT_NE(at, std::string::npos);
    const std::string line = fields.substr(at, fields.find('\n', at) - at);
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(std::sscanf(line.c_str() + line.rfind('|') + 1, "%d %d %d %d", &x, &y, &w, &h), 4) << line;
    EXPECT_GT(w, 100) << line;
    EXPECT_GT(h, 10) << line;
    RunToEnd({ "xdotool", "mousemove", std::to_string(x + w / 2), std::to_string(y + h / 2), "click", "1" },
        server.display());
    WaitUntil(
        [&] {
            fields = read();
            return fields.find("Field: LastName|entry||Becker|focused|") != std::string::npos || child.poll();
        },
        60, 0.5);
    EXPECT_NE(fields.find("Field: LastName|entry||Becker|focused|"), std::string::npos) << fields;
    child.terminate();
    bus.terminate();
}

}
