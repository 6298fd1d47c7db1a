/*
 * Describes a stretch of text by start, length and width, and gives breakers a common base that
 * rebuilds a model held by reference, not owned.
 */
#pragma once

#include <cstdint>

class XTextModel;

struct XTextFragment {
    uint32_t start = 0;
    uint32_t length = 0;
    float width = -1;
    uint32_t End() const { return start + length; }
};

struct XTextLimit {
    uint32_t count = 0;
    float width = -1;
    float average = -1;
};

class XTextChunkBreaker {
public:
    explicit XTextChunkBreaker(XTextModel& model) : m_model(model) {}
    virtual ~XTextChunkBreaker() = default;
    virtual uint32_t RebuildModel() = 0;

protected:
    XTextModel& m_model;
};
