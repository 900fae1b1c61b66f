// Who the local page's server answers: only a request that names the loopback
// address and the server's port in its Host header -- so a name an attacker
// points at 127.0.0.1 (DNS rebinding) is refused -- and that carries the token
// made for this run, which a page of another site in the same browser cannot
// know.
#pragma once

#include <cstdint>
#include <string>

namespace kxhost {

// 32 hexadecimal digits from the system's random source.
std::string newToken();

class RequestGuard {
public:
    RequestGuard(std::string token, int32_t port) : token_(std::move(token)), port_(port) {}

    // "" when a request with this Host header and token may go on, else why not.
    std::string refusal(const std::string& host, const std::string& token) const;

    const std::string& token() const { return token_; }

private:
    std::string token_;
    int32_t port_;
};

} // namespace kxhost
