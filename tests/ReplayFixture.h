// Replay files made in code: a header with the six fields at their offsets.
#pragma once

#include <cstdint>
#include <string>

struct ReplayBytes
{
    std::uint8_t mode = 1;
    std::string driver = "DRV";
    std::int32_t timeMs = 65123;
    std::uint8_t car = 0;
    std::uint8_t year = 0;
    std::string course = "COURSE";
    size_t length = 348;
};

// The file's bytes: the fields (text fields filled up with zeros), every other byte a
// non-zero pattern; cut or padded to `length`.
std::string MakeReplay(const ReplayBytes &replay);
