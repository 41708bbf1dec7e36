// The addresses of the web commands: the search text's UTF-8 bytes percent-encoded, the
// donation queries in their order, and no address where a build setting is empty.

#include <gtest/gtest.h>

#include "ui/WebLinks.h"

namespace quillon::ui {
namespace {

TEST(WebLinks, SearchTextIsPercentEncodedByteByByte)
{
    const TLinkSettings settings{"www.google.com", "", "", "", ""};
    EXPECT_EQ(SearchAddress("fish & chips", settings), "http://www.google.com/search?q=fish%20%26%20chips");
    EXPECT_EQ(SearchAddress("\xC3\xA9", settings), "http://www.google.com/search?q=%C3%A9");
    EXPECT_EQ(SearchAddress("", settings), "http://www.google.com/search?q=");
    EXPECT_EQ(PercentEncoded("Az09-._~ /?#%+\n\xFF"), "Az09-._~%20%2F%3F%23%25%2B%0A%FF");
}

TEST(WebLinks, DonationQueriesInTheirOrder)
{
    const TLinkSettings settings{"", "http://veltrane.example/", "www.paypal.com", "VELTRANE1", "RASMUND2"};
    EXPECT_EQ(DonationAddress(TDonation::Veltrane, settings),
              "https://www.paypal.com/cgi-bin/webscr?cmd=_s-xclick&hosted_button_id=VELTRANE1&lc=US");
    EXPECT_EQ(DonationAddress(TDonation::Rasmund, settings),
              "https://www.paypal.com/cgi-bin/webscr?cmd=_s-xclick&hosted_button_id=RASMUND2");
    EXPECT_EQ(VeltranePageAddress(settings), "http://veltrane.example/");
}

TEST(WebLinks, AnEmptySettingGivesNoAddress)
{
    const TLinkSettings none{"", "", "", "", ""};
    EXPECT_EQ(SearchAddress("x", none), "");
    EXPECT_EQ(VeltranePageAddress(none), "");
    EXPECT_EQ(DonationAddress(TDonation::Veltrane, {"", "", "www.paypal.com", "", "B"}), "");
    EXPECT_EQ(DonationAddress(TDonation::Rasmund, {"", "", "", "A", "B"}), "");
    // As built by default: the search host only.
    EXPECT_EQ(SearchAddress("a").rfind("http://www.google.com/search?q=a", 0), 0U);
    EXPECT_EQ(DonationAddress(TDonation::Veltrane), "");
}

} // namespace
} // namespace quillon::ui
