#include "tools/kxhost/report/reporttext.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace kxhost {

std::string format(const char* pattern, ...) {
    char buffer[256];
    va_list args;
    va_start(args, pattern);
    int32_t n = std::vsnprintf(buffer, sizeof buffer, pattern, args);
    va_end(args);
    if (n < 0) return "";
    return std::string(buffer, static_cast<size_t>(n) < sizeof buffer ? n : sizeof buffer - 1);
}

std::string fitted(const std::string& text, size_t width) {
    if (text.size() <= width) return text;
    return text.substr(0, width - 1) + "~";
}

std::string padded(const std::string& text, size_t width) {
    std::string out = fitted(text, width);
    out.resize(width, ' ');
    return out;
}

std::string printable(const std::string& text) {
    std::string out;
    for (char c : text) {
        auto byte = static_cast<uint8_t>(c);
        out += byte >= 0x20 && byte <= 0x7E ? std::string(1, c) : format("\\x%02X", byte);
    }
    return out;
}

std::string xmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace kxhost
