#pragma once

#include "Spelling/ProofReader.h"

// The client-owned records of the spelling kit and the two path buffers the
// application record points to.
class ProofReaderData {
public:
    ProofReaderData() { initStructs(); }
    virtual ~ProofReaderData() = default;
    ProofReaderData(const ProofReaderData&) = delete;
    ProofReaderData& operator=(const ProofReaderData&) = delete;

    void initStructs();

    PRappRec app;
    PRdbRec mainDict;
    PRbufRec buffer;
    PRwordRec word;
    PRpdRec userDict;
    PRpdRec skipDict;
    char mainPath[1024];
    char userPath[1024];
};
