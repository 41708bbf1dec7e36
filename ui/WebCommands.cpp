/*
 * Turns each command into an address from ui/WebLinks.h and passes it to the opener; Open() drops
 * an empty address without a word. Offered() asks the same address functions, so it agrees with
 * what the commands can open.
 */
#include "ui/WebCommands.h"

#include "ui/WebLinks.h"

namespace quillon::ui {

void TWebCommands::Open(const std::string& address)
{
    if (!address.empty())
        m_opener.OpenUrl(QString::fromStdString(address));
}

void TWebCommands::SearchOnline()
{
    Open(SearchAddress(m_grid.Table().Cells(m_grid.CurrentCol(), m_grid.CurrentRow())));
}

void TWebCommands::OpenWebpage()
{
    Open(VeltranePageAddress());
}

void TWebCommands::DonateToVeltrane()
{
    Open(DonationAddress(TDonation::Veltrane));
}

void TWebCommands::DonateToRasmund()
{
    Open(DonationAddress(TDonation::Rasmund));
}

bool TWebCommands::Offered(TLink link)
{
    switch (link) {
    case TLink::Search:
        // Only the host decides whether this address is empty, so an empty text will do for the
        // test.
        return !SearchAddress({}).empty();
    case TLink::Webpage:
        return !VeltranePageAddress().empty();
    case TLink::DonateVeltrane:
        return !DonationAddress(TDonation::Veltrane).empty();
    case TLink::DonateRasmund:
        return !DonationAddress(TDonation::Rasmund).empty();
    }
    return false;
}

} // namespace quillon::ui
