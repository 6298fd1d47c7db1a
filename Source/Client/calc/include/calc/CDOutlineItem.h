#pragma once

#include "scripts/SEItem.h"

class ICalcCompletionResult;
class IFieldResult;

// A row of the calculation dialog's lists: a category, a field or a
// function, with the model's result it stands for.
class CDOutlineItem : public SEItem {
    NS_DECLARE_CLASS(CDOutlineItem)
public:
    const IFieldResult* field() const { return m_field; }
    void setField(const IFieldResult* field) { m_field = field; }
    const ICalcCompletionResult* completion() const { return m_completion; }
    void setCompletion(const ICalcCompletionResult* completion) { m_completion = completion; }
    // The label in the list's italic face.
    bool italic() const { return m_italic; }
    void setItalic(bool italic) { m_italic = italic; }
    std::string imageName() const override { return m_imageName; }
    void setImageName(std::string name) { m_imageName = std::move(name); }
    // 1 for the rows under a category.
    int level() const;

private:
    const IFieldResult* m_field = nullptr;
    const ICalcCompletionResult* m_completion = nullptr;
    bool m_italic = false;
    std::string m_imageName;
};
