#include "ReplayFixture.h"

#include <algorithm>

namespace {

// What the bytes that no field covers hold: not zero, so that a field read one byte too wide
// shows it.
constexpr char kUnread = '\xA5';

// A text field: its text, then zeros to its width.
void PutText(std::string &bytes, size_t offset, size_t width, const std::string &text)
{
    bytes.replace(offset, width,
                  text.substr(0, width) + std::string(width - std::min(width, text.size()), '\0'));
}

} // namespace

std::string MakeReplay(const ReplayBytes &replay)
{
    std::string bytes(348, kUnread);
    bytes[24] = char(replay.mode);
    PutText(bytes, 28, 7, replay.driver);
    const auto time = std::uint32_t(replay.timeMs);
    for (int i = 0; i < 4; ++i)
        bytes[size_t(36 + i)] = char(time >> (8 * i));
    bytes[40] = char(replay.car);
    bytes[48] = char(replay.year);
    PutText(bytes, 332, 16, replay.course);
    bytes.resize(replay.length, kUnread);
    return bytes;
}
