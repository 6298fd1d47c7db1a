#pragma once

#include "Plinth/unistring.h"

// What the Specify SQL window asks of its model. Query type 0 is SQL
// text, 1 a calculation giving it.
class SpecifySQLModel {
public:
    virtual ~SpecifySQLModel() = default;
    virtual bool IsRuntimeMode() const = 0;
    // False when there is nothing stored to show (the type is then not set).
    virtual bool GetSQLQuery(int& type, Vireo::unistring& dataSourceName, Vireo::unistring& query) = 0;
    virtual bool SetSQLQuery(int type, const Vireo::unistring& dataSourceName, const Vireo::unistring& query) = 0;
    // True when a data source was chosen; the name is its.
    virtual bool SpecifyDSN(Vireo::unistring& dataSourceName) = 0;
    // True after OK in the calculation dialog; the text is the formula.
    virtual bool SpecifyCalc(Vireo::unistring& text) = 0;
};
