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

    // A hang guard only: the program starts slowly on a busy machine.
    std::string fields;
    WaitUntil(
        [&] {
            fields.clear();
            RunToEnd({ "/usr/bin/python3", TN_ATSPI_READER, "--ids", "TablinumNova" }, server.display(), &fields);
            return fields.find("Field: InsuranceCarrier|") != std::string::npos || child.poll();
        },
        240, 0.5);
    child.terminate();
    bus.terminate();
    for (const char* line : { "|label|Last name|Last name\n", "Field: LastName|entry||Becker\n", "Field: FirstName|entry||Anna\n",
             "Field: BirthDate|combo box||3/14/1961\n", "Field: InsuranceCarrier|combo box||AOK\n" })
        EXPECT_NE(fields.find(line), std::string::npos) << line << " in\n" << fields;
}

}
