// Errors inside the media layer: values with a kind and a category, turned
// into MCIERROR codes in one place (error_codes.cpp) when a request returns.
#pragma once

#include "platform/media/mci.h"

#include <optional>
#include <utility>
#include <variant>

namespace media {

enum class ErrorCategory { Io, Format, Device, Request, Internal };

enum class ErrorKind {
    FileNotFound,         // Io
    FileUnreadable,       // Io: rights, read errors, not a regular file
    NotWave,              // Format: no wave container
    Malformed,            // Format: a header that does not hold together, or a cut-off file
    UnsupportedEncoding,  // Format: a wave file this device cannot play
    NoOutput,             // Device: no sound output could be opened
    ServerWithoutOutput,  // Device: a sound server was reached but gave no stream (no sink, no answer in time)
    OutputBusy,           // Device: another device is playing
    UnknownDevice,        // Request
    UnknownCommand,       // Request
    UnsupportedFlags,     // Request
    MissingParameter,     // Request
    NullBlock,            // Request
    BadDeviceType,        // Request
    UnknownExtension,     // Request
    BadTimeFormat,        // Request
    OutOfRange,           // Request
    OutOfMemory,          // Internal
    Internal,             // Internal
};

struct Error {
    ErrorKind kind;
};

ErrorCategory CategoryOf(ErrorKind kind);
MCIERROR ToMciError(ErrorKind kind);

// Success, or the error that stopped the operation.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(Error error) : error_(error) {}
    bool ok() const { return !error_; }
    Error error() const { return *error_; }

private:
    std::optional<Error> error_;
};

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Error error) : value_(error) {}
    bool ok() const { return std::holds_alternative<T>(value_); }
    T& value() { return std::get<T>(value_); }
    Error error() const { return std::get<Error>(value_); }

private:
    std::variant<T, Error> value_;
};

}  // namespace media
