// What stops a kxhost command: a message for the user and the exit status.
//
// Everything kxhost refuses -- a bad option, a document file it cannot read, a
// plug-in it cannot load -- ends as one of these, caught once in kxhostMain.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace kxhost {

// Exit statuses: 0 is success; usage errors are told apart from failures of the
// files and modules kxhost was pointed at, so a script can see which it was.
constexpr int32_t kExitFailure = 1;
constexpr int32_t kExitUsage = 2;

class Failure : public std::runtime_error {
public:
    Failure(int32_t status, const std::string& message)
        : std::runtime_error(message), status_(status) {}
    int32_t status() const { return status_; }

private:
    int32_t status_;
};

// A request kxhost cannot carry out as asked (bad option value, out-of-range index).
inline Failure usageError(const std::string& message) { return Failure(kExitUsage, message); }
// A file or module that turned out unusable.
inline Failure inputError(const std::string& message) { return Failure(kExitFailure, message); }

} // namespace kxhost
