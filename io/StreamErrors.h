#pragma once

#include <stdexcept>
#include <string>
#include <system_error>

namespace quillon::io {

// Failures of the byte streams. The messages are the texts the user sees.
class EStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EFOpenError : public EStreamError {
public:
    explicit EFOpenError(const std::string& fileName)
        : EStreamError("Unable to open file \"" + fileName + "\"") {}
};

class EFCreateError : public EStreamError {
public:
    explicit EFCreateError(const std::string& fileName)
        : EStreamError("Unable to create file \"" + fileName + "\"") {}
};

// The folder of a file to be replaced takes no new file, and writing the file in place was
// refused.
class EFNoNewFileError : public EFCreateError {
public:
    using EFCreateError::EFCreateError;
};

// A file this process may not write is not replaced, although its folder would allow it.
class EFReadOnlyError : public EStreamError {
public:
    explicit EFReadOnlyError(const std::string& fileName)
        : EStreamError("Unable to write file \"" + fileName + "\": it is read-only") {}
};

class EWriteError : public EStreamError {
public:
    EWriteError() : EStreamError(Prefix) {}
    // "Stream write error: No space left on device (/path/file.csv)": the system's reason
    // for `error` (an errno value) and the file it met.
    EWriteError(const std::string& fileName, int error)
        : EStreamError(std::string(Prefix) + ": " + std::system_category().message(error) + " (" + fileName + ")") {}

    // What every write error's text starts with.
    static constexpr const char* Prefix = "Stream write error";
};

class EReadError : public EStreamError {
public:
    EReadError() : EStreamError("Stream read error") {}
};

} // namespace quillon::io
