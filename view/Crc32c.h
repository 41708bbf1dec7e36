#pragma once

#include <cstddef>
#include <cstdint>

namespace quillon::view {

// CRC-32C (Castagnoli), as iSCSI and ext4 use it: the check of each recovery journal record.
// `crc` carries on from an earlier piece; start from 0.
[[nodiscard]] std::uint32_t Crc32c(const void* data, std::size_t size, std::uint32_t crc = 0);
// The same without the processor's CRC instruction, as machines without it compute it.
[[nodiscard]] std::uint32_t Crc32cPortable(const void* data, std::size_t size, std::uint32_t crc = 0);

} // namespace quillon::view
