#pragma once
// The command's output reaches the system through os::writeOut, which shows
// it in a console window as the characters it is and hands a file or a pipe
// the same UTF-8 bytes: std::cout and std::cerr are pointed at buffers that
// pass their text on in whole characters (a console's conversion cannot
// take half of one).

#include "os/os.h"

#include <functional>
#include <streambuf>
#include <string>
#include <string_view>

namespace brumalo::cli {

// Keeps what is written and hands it to `sink` when flushed (or when much has
// gathered), never ending a piece inside a UTF-8 character; the destructor
// hands over the rest, even a broken character's bytes.
class CharacterBuffer final : public std::streambuf {
public:
    using Sink = std::function<void(std::string_view)>;
    explicit CharacterBuffer(Sink sink) : m_sink(std::move(sink)) {}
    ~CharacterBuffer() override;
    CharacterBuffer(const CharacterBuffer&) = delete;
    CharacterBuffer& operator=(const CharacterBuffer&) = delete;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    void handOver(bool all);
    Sink m_sink;
    std::string m_pending;
};

// While it lives, std::cout and std::cerr write through os::writeOut.
class StandardStreams {
public:
    StandardStreams();
    ~StandardStreams();
    StandardStreams(const StandardStreams&) = delete;
    StandardStreams& operator=(const StandardStreams&) = delete;

private:
    CharacterBuffer m_out;
    CharacterBuffer m_err;
    std::streambuf* m_previousOut;
    std::streambuf* m_previousErr;
};

} // namespace brumalo::cli
