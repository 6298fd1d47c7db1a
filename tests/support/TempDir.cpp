/*
 * Makes and removes the tests' temporary folders and finds the shared ones, where an environment
 * variable takes precedence over the default.
 */
#include "TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace tn::test {

TempDir::TempDir()
    : TempDir(std::filesystem::temp_directory_path())
{
}

TempDir::TempDir(const std::filesystem::path& parent)
{
    std::string tmpl = (parent / "tn-test-XXXXXX").string();
    // mkdtemp replaces the X's in tmpl itself, so the path is taken from it afterwards.
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = tmpl;
}

TempDir::~TempDir()
{
    // With an error code, a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::filesystem::path PrivateHomeDir()
{
    const char* home = std::getenv("TN_TEST_PRIVATE_HOME");
    std::error_code ec;
    if (home && home[0] == '/' && std::filesystem::is_directory(home, ec))
        return home;
    return std::filesystem::temp_directory_path();
}

std::filesystem::path ResourceDir()
{
    if (const char* dir = std::getenv("TN_RESOURCE_DIR"))
        return dir;
    return TN_TEST_RESOURCE_DIR;
}

}
