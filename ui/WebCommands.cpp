/*
 * Gets each link's address from the exports functions and hands it to the opener. Offered asks the
 * same functions, so a command counts as offered exactly when its address is not empty.
 */
#include "ui/WebCommands.h"

#include "export/WebLinks.h"

namespace quillon::ui {

void TWebCommands::Open(const std::string& address)
{
    // An unset address does nothing, even if its command is called without asking Offered.
    if (!address.empty())
        m_opener.OpenUrl(QString::fromStdString(address));
}

void TWebCommands::SearchOnline()
{
    Open(exports::SearchAddress(m_grid.Table().Cells(m_grid.CurrentCol(), m_grid.CurrentRow())));
}

void TWebCommands::OpenWebpage()
{
    Open(exports::VeltranePageAddress());
}

void TWebCommands::DonateToVeltrane()
{
    Open(exports::DonationAddress(exports::TDonation::Veltrane));
}

void TWebCommands::DonateToRasmund()
{
    Open(exports::DonationAddress(exports::TDonation::Rasmund));
}

bool TWebCommands::Offered(TLink link)
{
    switch (link) {
    case TLink::Search:
        // The search text does not matter here, only whether an address comes back.
        return !exports::SearchAddress({}).empty();
    case TLink::Webpage:
        return !exports::VeltranePageAddress().empty();
    case TLink::DonateVeltrane:
        return !exports::DonationAddress(exports::TDonation::Veltrane).empty();
    case TLink::DonateRasmund:
        return !exports::DonationAddress(exports::TDonation::Rasmund).empty();
    }
    return false;
}

} // namespace quillon::ui
