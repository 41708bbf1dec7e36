// The libFuzzer entry of one target, chosen at build time by QUILLON_FUZZ_TARGET: a violated
// property or an escaped error aborts, so that libFuzzer keeps the input that caused it.
#include <QApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string_view>

#include "fuzz/FuzzTargets.h"

namespace {

const quillon::fuzz::TFuzzTarget& Target()
{
    static const quillon::fuzz::TFuzzTarget* const target = quillon::fuzz::FindFuzzTarget(QUILLON_FUZZ_TARGET);
    if (target == nullptr) {
        std::fprintf(stderr, "no fuzz target named %s\n", QUILLON_FUZZ_TARGET);
        std::abort();
    }
    return *target;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    if (Target().NeedsApplication) {
        // Widgets without a display; the application lives as long as the process.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static std::unique_ptr<QApplication> application = std::make_unique<QApplication>(*argc, *argv);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        Target().Run(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "fuzz target %s failed: %s\n", QUILLON_FUZZ_TARGET, error.what());
        std::abort();
    } catch (...) {
        std::fprintf(stderr, "fuzz target %s failed with an unknown error\n", QUILLON_FUZZ_TARGET);
        std::abort();
    }
    return 0;
}
