#include "TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace tn::test {

TempDir::TempDir()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "tn-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = tmpl;
}

TempDir::~TempDir()
{
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::filesystem::path ResourceDir()
{
    if (const char* dir = std::getenv("TN_RESOURCE_DIR"))
        return dir;
    return TN_TEST_RESOURCE_DIR;
}

}
