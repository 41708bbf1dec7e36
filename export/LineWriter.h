#pragma once

#include <string>
#include <string_view>

#include "io/ReplacingFile.h"

namespace quillon::exports {

// Writes a text file line by line, each line ended by CR LF, through a buffer of its own. The
// file named is replaced only by Commit(); until then, and if anything fails, it stays as it
// was and the partial file is removed.
class TLineWriter {
public:
    explicit TLineWriter(const std::string& fileName) : m_file(fileName) {}

    // The line being built: append to it, then EndLine().
    [[nodiscard]] std::string& Line() { return m_buffer; }
    void EndLine();
    void WriteLine(std::string_view text)
    {
        m_buffer.append(text);
        EndLine();
    }
    void Commit();

private:
    io::TReplacingFile m_file;
    std::string m_buffer;
};

} // namespace quillon::exports
