#pragma once

namespace quillon::io {

// The user cancelled the work through its progress. No failure: it derives neither from
// EStreamError nor from std::exception, so that no handler of errors turns it into an error
// box; the command that started the work catches it and simply ends.
class ECancelled {};

} // namespace quillon::io
