#pragma once

#include "ui/UrlOpener.h"
#include "view/StringGrid.h"

namespace quillon::ui {

// Search Online, Webpage and the two Donate commands: each opens its address in the browser.
// A command whose address the build leaves unset is not offered (Offered()).
class TWebCommands {
public:
    TWebCommands(view::TStringGrid& grid, IUrlOpener& opener) : m_grid(grid), m_opener(opener) {}

    // The web search for the current cell's text.
    void SearchOnline();
    void OpenWebpage();
    void DonateToVeltrane();
    void DonateToRasmund();

    enum class TLink { Search, Webpage, DonateVeltrane, DonateRasmund };
    [[nodiscard]] static bool Offered(TLink link);

private:
    void Open(const std::string& address);

    view::TStringGrid& m_grid;
    IUrlOpener& m_opener;
};

} // namespace quillon::ui
