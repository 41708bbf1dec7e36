#include "ui/WebCommands.h"

#include "export/WebLinks.h"

namespace quillon::ui {

void TWebCommands::Open(const std::string& address)
{
    if (!address.empty())
        m_opener.OpenUrl(QString::fromStdString(address));
}

void TWebCommands::SearchOnline()
{
    Open(exports::SearchAddress(m_grid.Table().Cells(m_grid.CurrentCol(), m_grid.CurrentRow())));
}

void TWebCommands::OpenWebpage()
{
    Open(exports::MakerPageAddress());
}

void TWebCommands::DonateToMaker()
{
    Open(exports::DonationAddress(true));
}

void TWebCommands::DonateToOriginalAuthor()
{
    Open(exports::DonationAddress(false));
}

bool TWebCommands::Offered(TLink link)
{
    switch (link) {
    case TLink::Search:
        return !exports::SearchAddress({}).empty();
    case TLink::Webpage:
        return !exports::MakerPageAddress().empty();
    case TLink::DonateMaker:
        return !exports::DonationAddress(true).empty();
    case TLink::DonateOriginal:
        return !exports::DonationAddress(false).empty();
    }
    return false;
}

} // namespace quillon::ui
