#pragma once

#include <string>
#include <string_view>

namespace quillon::ui {

// The addresses the Search Online, Webpage and Donate commands open. Hosts and donation
// button identifiers are build settings; an address whose setting is empty is empty, and
// its command is not offered.

// The text's UTF-8 bytes with every byte but A-Z, a-z, 0-9, "-", ".", "_" and "~" written
// as "%" and two upper-case hexadecimal digits.
[[nodiscard]] std::string PercentEncoded(std::string_view text);

struct TLinkSettings {
    std::string SearchHost;
    std::string VeltranePage;
    std::string DonationHost;
    std::string VeltraneButton;
    std::string RasmundButton;
};
// The settings this program was built with.
[[nodiscard]] TLinkSettings BuiltLinkSettings();

// http://<search host>/search?q=<the text, percent-encoded>
[[nodiscard]] std::string SearchAddress(std::string_view text, const TLinkSettings& settings = BuiltLinkSettings());
// Veltrane's home page (Webpage).
[[nodiscard]] std::string VeltranePageAddress(const TLinkSettings& settings = BuiltLinkSettings());
// The donation page of "PayPal - Veltrane" ("...&lc=US") or of "PayPal - Rasmund (Ambercove)".
enum class TDonation { Veltrane, Rasmund };
[[nodiscard]] std::string DonationAddress(TDonation donation, const TLinkSettings& settings = BuiltLinkSettings());

} // namespace quillon::ui
