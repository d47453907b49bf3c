#include "console_output.h"

#include <iostream>

namespace brumalo::cli {

namespace {

// Gathered beyond this, the text is handed over without waiting for a flush.
constexpr std::size_t kHandOverSize = 1 << 16;

// The length of `text` up to the start of a character its end cuts short.
std::size_t wholeCharacters(std::string_view text) {
    // A character is at most 4 bytes: look back at most 3 for its lead byte.
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? text.size() - back : text.size();
    }
    return text.size();
}

} // namespace

CharacterBuffer::~CharacterBuffer() {
    handOver(true);
}

CharacterBuffer::int_type CharacterBuffer::overflow(int_type c) {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        m_pending.push_back(traits_type::to_char_type(c));
        if (m_pending.size() >= kHandOverSize)
            handOver(false);
    }
    return traits_type::not_eof(c);
}

std::streamsize CharacterBuffer::xsputn(const char* text, std::streamsize count) {
    m_pending.append(text, static_cast<std::size_t>(count));
    if (m_pending.size() >= kHandOverSize)
        handOver(false);
    return count;
}

int CharacterBuffer::sync() {
    handOver(false);
    return 0;
}

void CharacterBuffer::handOver(bool all) {
    const std::size_t end = all ? m_pending.size() : wholeCharacters(m_pending);
    if (end == 0)
        return;
    m_sink(std::string_view(m_pending).substr(0, end));
    m_pending.erase(0, end);
}

StandardStreams::StandardStreams()
    : m_out([](std::string_view text) { os::writeOut(os::Stream::Out, text); }),
      m_err([](std::string_view text) { os::writeOut(os::Stream::Error, text); }),
      m_previousOut(std::cout.rdbuf(&m_out)), m_previousErr(std::cerr.rdbuf(&m_err)) {}

StandardStreams::~StandardStreams() {
    std::cout.flush();
    std::cerr.flush();
    std::cout.rdbuf(m_previousOut);
    std::cerr.rdbuf(m_previousErr);
}

} // namespace brumalo::cli
