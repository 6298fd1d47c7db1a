/*
 * Zeroes the proofing structures and path buffers, then links app to the buffers.
 */
#include "text/ProofReaderData.h"

#include <cstring>

void ProofReaderData::initStructs()
{
    app = {};
    mainDict = {};
    buffer = {};
    word = {};
    userDict = {};
    skipDict = {};
    std::memset(mainPath, 0, sizeof mainPath);
    std::memset(userPath, 0, sizeof userPath);
    // Set last, since clearing app would wipe these pointers.
    app.mainPath = mainPath;
    app.userPath = userPath;
}
