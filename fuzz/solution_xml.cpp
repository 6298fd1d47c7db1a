// The solution description reader: a description that builds makes a file
// the engine opens again.
#include "FuzzSupport.h"
#include "Stratum/DBSolutionBuilder.h"
#include "Trellis/TNSolutionBuilder.h"

#include <system_error>

using namespace Vireo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::filesystem::path path = tn::fuzz::ScratchFolder() / "Built.tnp12";
    std::error_code ec;
    std::filesystem::remove(path, ec);
    DBSolutionBuilder builder;
    TNSolutionBuilder::RegisterElements(builder);
    DBError err = builder.BuildFromText(tn::fuzz::Text(data, size), path);
    TN_FUZZ_CHECK(err || std::filesystem::exists(path));
    TN_FUZZ_CHECK(!err || !std::filesystem::exists(path));
    std::filesystem::remove(path, ec);
    return 0;
}
