/*
 * Builds the web addresses from settings fixed at build time, with an empty string as the answer
 * when a needed setting is empty. Callers test for that instead of handling an error. Text from
 * outside enters an address only through PercentEncoded().
 */
#include "ui/WebLinks.h"

#include <array>

namespace quillon::ui {

namespace {

#ifndef QUILLON_SEARCH_HOST
// The guard lets a build define its own value; the settings below work the same way.
#define QUILLON_SEARCH_HOST "www.google.com"
#endif
#ifndef QUILLON_VELTRANE_HOME_PAGE
#define QUILLON_VELTRANE_HOME_PAGE ""
#endif
#ifndef QUILLON_DONATION_HOST
#define QUILLON_DONATION_HOST ""
#endif
#ifndef QUILLON_VELTRANE_DONATION_BUTTON
#define QUILLON_VELTRANE_DONATION_BUTTON ""
#endif
#ifndef QUILLON_RASMUND_DONATION_BUTTON
#define QUILLON_RASMUND_DONATION_BUTTON ""
#endif

// Compares ranges directly, so the locale has no say in what counts as a letter.
bool Unreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~';
}

} // namespace

std::string PercentEncoded(std::string_view text)
{
    static constexpr std::array<char, 16> Hex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                 '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    std::string encoded;
    // Room for the worst case, where each byte turns into three characters.
    encoded.reserve(text.size() * 3);
    for (const char c : text) {
        // Where char is signed, a byte such as 0xC3 would be negative and give a wrong index into
        // Hex.
        const auto byte = static_cast<unsigned char>(c);
        if (Unreserved(byte)) {
            encoded += c;
        } else {
            encoded += '%';
            // High half first, then the low: a space, 0x20, gives 2 and 0, so "%20". A UTF-8
            // character is encoded byte by byte, C3 A9 becoming "%C3%A9".
            encoded += Hex[byte >> 4];
            encoded += Hex[byte & 0x0F];
        }
    }
    return encoded;
}

TLinkSettings BuiltLinkSettings()
{
    return {QUILLON_SEARCH_HOST, QUILLON_VELTRANE_HOME_PAGE, QUILLON_DONATION_HOST, QUILLON_VELTRANE_DONATION_BUTTON,
            QUILLON_RASMUND_DONATION_BUTTON};
}

std::string SearchAddress(std::string_view text, const TLinkSettings& settings)
{
    if (settings.SearchHost.empty())
        return {};
    // Encoding keeps the text inside the one parameter: "a b&c" becomes "a%20b%26c", so its "&"
    // cannot start another.
    return std::string("http://").append(settings.SearchHost).append("/search?q=").append(PercentEncoded(text));
}

std::string VeltranePageAddress(const TLinkSettings& settings)
{
    return settings.VeltranePage;
}

std::string DonationAddress(TDonation donation, const TLinkSettings& settings)
{
    const bool veltrane = donation == TDonation::Veltrane;
    const std::string& button = veltrane ? settings.VeltraneButton : settings.RasmundButton;
    // Host and button are both needed; one without the other gives no address.
    if (settings.DonationHost.empty() || button.empty())
        return {};
    std::string address = std::string("https://").append(settings.DonationHost);
    address.append("/cgi-bin/webscr?cmd=_s-xclick&hosted_button_id=").append(button);
    if (veltrane)
        address.append("&lc=US");
    return address;
}

} // namespace quillon::ui
