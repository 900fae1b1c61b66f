#include "tools/kxhost/page/requestguard.h"

#include <random>

namespace kxhost {

std::string newToken() {
    std::random_device source;
    static const char digits[] = "0123456789abcdef";
    std::string token;
    for (int32_t i = 0; i < 4; ++i) {
        const uint32_t word = source();
        for (int32_t shift = 28; shift >= 0; shift -= 4) token += digits[(word >> shift) & 0xF];
    }
    return token;
}

namespace {

// Takes as long for a wrong token as for a right one, so the answer's timing
// tells nothing of how much of a guess was right.
bool sameToken(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned char differ = 0;
    for (size_t i = 0; i < a.size(); ++i) differ |= static_cast<unsigned char>(a[i] ^ b[i]);
    return differ == 0;
}

} // namespace

std::string RequestGuard::refusal(const std::string& host, const std::string& token) const {
    const std::string port = ":" + std::to_string(port_);
    if (host != "127.0.0.1" + port && host != "localhost" + port)
        return "this server answers only requests for 127.0.0.1" + port;
    if (!sameToken(token, token_))
        return token.empty() ? "the request carries no token; open the address kxhost serve "
                               "printed"
                             : "the request carries a wrong token; open the address kxhost "
                               "serve printed";
    return "";
}

} // namespace kxhost
