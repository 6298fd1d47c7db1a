/*
 * Writes lines of text through a buffer to a ReplacingFile. WriteLine passes the text on once 64
 * KiB are pending, and Close must come last, because it flushes the rest and commits the file.
 */
#include "RapidApp/TextOutputStream.h"

#include "Plinth/ReplacingFile.h"

namespace RapidApp {

namespace {

constexpr size_t kFlushSize = 64 * 1024;

}

TextOutputStream::TextOutputStream(std::unique_ptr<Vireo::ReplacingFile> out) : m_out(std::move(out)) {}

TextOutputStream::~TextOutputStream() = default;

std::unique_ptr<TextOutputStream> TextOutputStream::Create(const FolderItem& item)
{
    auto out = std::make_unique<Vireo::ReplacingFile>(item.Path());
    if (!out->Open())
        return nullptr;
    return std::unique_ptr<TextOutputStream>(new TextOutputStream(std::move(out)));
}

void TextOutputStream::WriteLine(const std::string& text)
{
    m_pending += text;
    m_pending += '\n';
    if (m_pending.size() >= kFlushSize)
        Flush();
}

bool TextOutputStream::Flush()
{
    // After one failed write nothing more is written, but pending text is still cleared, so the
    // buffer cannot grow and later calls keep returning false.
    if (!m_failed && !m_pending.empty())
        m_failed = !m_out->Write(m_pending.data(), m_pending.size());
    m_pending.clear();
    return !m_failed;
}

bool TextOutputStream::Close()
{
    const bool written = Flush();
    // Commit also drops the new file when the writes failed.
    return m_out->Commit() && written;
}

}
