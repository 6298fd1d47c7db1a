#pragma once

#include "framework/XListDataSpec.h"
#include "Trellis/TNScript.h"

#include <utility>
#include <vector>

class ViewerValueSource;

// The list model of a data viewer page over the page's value source.
class ViewerListDataSpec : public XListDataSpec {
public:
    // Fields a script step used, with the formula that used them.
    using FieldList = std::vector<std::pair<Vireo::ScriptFieldSpec, Vireo::unistring>>;

    explicit ViewerListDataSpec(ViewerValueSource& source) : m_source(source) {}

    ViewerValueSource& GetSource() const { return m_source; }
    // Deletes every row, or (not all) the rows of the fields; either way the
    // value source is then told to clear.
    void ClearList(bool all, const FieldList* fields);
    // "table::field" (the field alone when it names no occurrence): the
    // name a row of a field goes by.
    static Vireo::unistring QualifiedName(const Vireo::ScriptFieldSpec& field);

private:
    ViewerValueSource& m_source;
};
