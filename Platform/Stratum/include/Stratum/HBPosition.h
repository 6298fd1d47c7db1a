#pragma once

#include "Stratum/HBAbstractKey.h"
#include "Stratum/HBFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vireo {

// A place in a file's keyed storage: keys given to it are read and written
// below its anchor.
class HBPosition {
public:
    HBPosition(HBFile& file, const HBAbstractKey& anchor = KNull) : m_file(&file), m_anchor(anchor) {}

    HBFile& GetFile() const { return *m_file; }
    const HBAbstractKey& GetAnchor() const { return m_anchor; }
    // Moves the anchor down by key, or to another key.
    void Descend(const HBAbstractKey& key) { m_anchor.Append(key); }
    void SetAnchor(const HBAbstractKey& key) { m_anchor = key; }
    HBPosition Child(const HBAbstractKey& key) const { return HBPosition(*m_file, m_anchor + key); }

    DBError Get(const HBAbstractKey& key, std::vector<uint8_t>& value) const;
    DBError Put(const HBAbstractKey& key, const std::vector<uint8_t>& value);
    bool Exists(const HBAbstractKey& key = KNull) const;
    // Makes the (empty) record at the anchor, so the anchor exists with
    // nothing below it.
    DBError PutAnchor() { return m_file->Put(m_anchor, {}); }
    // Deletes key and everything below it (the whole anchor for KNull).
    DBError Delete(const HBAbstractKey& key = KNull);
    // Keys below anchor + prefix in order, relative to the anchor.
    bool First(const HBAbstractKey& prefix, HBAbstractKey& key) const;
    bool Next(const HBAbstractKey& prefix, HBAbstractKey& key) const;
    bool Last(const HBAbstractKey& prefix, HBAbstractKey& key) const;
    std::vector<HBAbstractKey> Keys(const HBAbstractKey& prefix = KNull) const;
    // The first parts of the keys below the anchor, each once, in order.
    std::vector<HBAbstractKey> Children() const;
    // Replaces the tree at dest with a copy of this position's tree.
    DBError CopyTo(HBPosition& dest) const;
    // Replaces the tree at anchor + key with the tree at source's anchor +
    // key (nothing happens when the source has none).
    DBError CopyFrom(const HBPosition& source, const HBAbstractKey& key);
    // A new serial key below the anchor from the counter kept at KSerNum
    // (never handed out twice, even after deletes).
    DBError GenerateSerialKey(HBAbstractKey& key);
    // Whether both trees hold the same keys (relative to their anchors)
    // with the same values.
    bool ContentsIdentical(const HBPosition& other) const;

private:
    HBFile* m_file;
    HBAbstractKey m_anchor;
};

// A byte stream read from one stored value; reads past the end give zeros
// and set the failed flag.
class HBCharIStream {
public:
    HBCharIStream(const HBPosition& pos, const HBAbstractKey& key);
    HBCharIStream(HBFile& file, const HBAbstractKey& key);

    bool Exists() const { return m_exists; }
    bool Failed() const { return m_failed; }
    size_t Remaining() const { return m_data.size() - m_pos; }
    size_t Tell() const { return m_pos; }
    // Past the end: at the end.
    void Seek(size_t pos) { m_pos = pos < m_data.size() ? pos : m_data.size(); }
    bool Read(void* dest, size_t n);
    uint8_t GetByte();
    int16_t GetInt16();
    int32_t GetInt32();
    int64_t GetInt64();
    const std::vector<uint8_t>& Data() const { return m_data; }

private:
    std::vector<uint8_t> m_data;
    size_t m_pos = 0;
    bool m_exists = false;
    bool m_failed = false;
};

// A byte stream written to one stored value by Close (or the destructor).
class HBCharOStream {
public:
    HBCharOStream(const HBPosition& pos, const HBAbstractKey& key);
    HBCharOStream(HBFile& file, const HBAbstractKey& key);
    ~HBCharOStream();
    HBCharOStream(const HBCharOStream&) = delete;
    HBCharOStream& operator=(const HBCharOStream&) = delete;

    void Write(const void* src, size_t n);
    void PutByte(uint8_t v) { Write(&v, 1); }
    void PutInt16(int16_t v);
    void PutInt32(int32_t v);
    void PutInt64(int64_t v);
    DBError Close();

private:
    HBPosition m_pos;
    HBAbstractKey m_key;
    std::vector<uint8_t> m_data;
    bool m_closed = false;
};

}
