#include "ReplayFixture.h"

std::string MakeReplay(const ReplayBytes &replay)
{
    std::string bytes(348, '\0');
    bytes[24] = char(replay.mode);
    bytes.replace(28, replay.driver.size(), replay.driver);
    const auto time = std::uint32_t(replay.timeMs);
    for (int i = 0; i < 4; ++i)
        bytes[size_t(36 + i)] = char(time >> (8 * i));
    bytes[40] = char(replay.car);
    bytes[48] = char(replay.year);
    bytes.replace(332, replay.course.size(), replay.course);
    bytes.resize(replay.length, '\0');
    return bytes;
}
