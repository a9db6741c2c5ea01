/*
 * Turns code page 932 bytes into a QString by way of UTF-8, one buffer at a time, marking what
 * cannot be converted and going on after it.
 */
#include "os/cp932.h"

#include <cerrno>
#include <iconv.h>
#include <string>

namespace {

// A converter keeps its state between calls: each thread has its own.
struct TConverter
{
    TConverter() = default;
    TConverter(const TConverter &) = delete;
    TConverter &operator=(const TConverter &) = delete;
    ~TConverter()
    {
        if (handle != iconv_t(-1))
            ::iconv_close(handle);
    }
    const iconv_t handle = ::iconv_open("UTF-8", "CP932");
};

} // namespace

QString DecodeCp932(std::string_view bytes)
{
    static thread_local const TConverter ownConverter;
    const iconv_t converter = ownConverter.handle;
    std::string utf8;
    char buffer[256];
    char *in = const_cast<char *>(bytes.data());
    size_t inLeft = bytes.size();
    ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
        char *out = buffer;
        size_t outLeft = sizeof buffer;
        // Without a converter every byte takes the error path below and gives one U+FFFD.
        const size_t result = converter == iconv_t(-1)
                                  ? size_t(-1)
                                  : ::iconv(converter, &in, &inLeft, &out, &outLeft);
        const int error = converter == iconv_t(-1) ? EILSEQ : errno;
        // Kept even when the call failed: for "A" and a lone 0x81 the A is already written, and
        // U+FFFD then follows it.
        utf8.append(buffer, size_t(out - buffer));
        // After E2BIG only the buffer was full: `in` stands past what was converted, and the next
        // round goes on there.
        if (result != size_t(-1) || error == E2BIG)
            continue;
        utf8 += "\xEF\xBF\xBD"; // a byte that starts no character, or a cut one
        ++in;
        --inLeft;
    }
    return QString::fromUtf8(utf8);
}
