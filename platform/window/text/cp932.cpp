#include "platform/window/text/cp932.h"

#include <cerrno>
#include <iconv.h>

namespace text {
namespace {

constexpr std::string_view replacement_utf8 = "\xEF\xBF\xBD";

// One converter per thread: iconv descriptors carry shift state and must not
// be shared, and opening one per call would cost more than the conversion.
class Converter {
public:
    Converter() : cd_(iconv_open("UTF-8", "CP932")) {}
    ~Converter() {
        if (available()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool available() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

std::string AsciiOrReplacement(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) < 0x80) {
            out += c;
        } else {
            out += replacement_utf8;
        }
    }
    return out;
}

}  // namespace

std::string DecodeCp932ToUtf8(std::string_view bytes) {
    thread_local Converter converter;
    if (!converter.available()) return AsciiOrReplacement(bytes);

    iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
    std::string out;
    char buffer[256];
    // iconv's interface takes a non-const input pointer but does not write through it.
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    while (in_left > 0) {
        char* out_at = buffer;
        std::size_t out_left = sizeof buffer;
        const std::size_t result = iconv(converter.get(), &in, &in_left, &out_at, &out_left);
        const int error = errno;
        out.append(buffer, static_cast<std::size_t>(out_at - buffer));
        if (result != static_cast<std::size_t>(-1) || error == E2BIG) continue;
        // EILSEQ or EINVAL: an invalid or truncated character at in.
        out += replacement_utf8;
        ++in;
        --in_left;
        iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

}  // namespace text
