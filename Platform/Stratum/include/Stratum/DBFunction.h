#pragma once

#include "Stratum/DBCatalog.h"

#include <vector>

namespace Vireo {

class DBFile;

// A custom function of a file: named parameters and a formula over them.
class DBFunction {
public:
    DBFunction(DBFile& file, const HBAbstractKey& key) : m_file(&file), m_key(key) {}

    static DBError Create(DBFile& file, const unistring& name, const std::vector<unistring>& parameters,
        const unistring& formula, HBAbstractKey& out, bool availableToUser = true);
    static HBAbstractKey Find(const DBFile& file, const unistring& name);

    DBError GetParameters(std::vector<unistring>& out) const;
    DBError GetFormula(unistring& out) const;
    // "Name ( a ; b )".
    unistring GetPrototype() const;
    bool GetIsAvailableToUser() const;

private:
    DBFile* m_file;
    HBAbstractKey m_key;
};

}
