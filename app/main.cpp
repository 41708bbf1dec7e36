#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "ui/Application.h"
#include "settings/HtmlLookSettings.h"
#include "ui/Messages.h"
#include "settings/SettingsLocation.h"

namespace {

// One line on standard error, whatever the message holds (a file name may hold a line break).
int Fail(const std::string& message)
{
    std::string line;
    for (const char c : message)
        line.append(c == '\n' ? "\\n" : c == '\r' ? "\\r" : std::string(1, c));
    std::fprintf(stderr, "quillon: %s\n", line.c_str());
    return 2;
}

// A batch run reports a write that fails like any other failure: a closed pipe or the file
// size limit make the write fail instead of ending the process without a word.
void ReportFailedWrites()
{
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace

int main(int argc, char* argv[])
{
    using quillon::app::TCommandLine;
    std::vector<std::string> arguments(argv + 1, argv + argc);
    try {
        const TCommandLine command = quillon::app::ParseCommandLine(arguments);
        if (command.Mode != TCommandLine::TMode::Editor)
            ReportFailedWrites();
        switch (command.Mode) {
        case TCommandLine::TMode::Help:
            return std::fputs(quillon::app::HelpText(), stdout) >= 0 && std::fflush(stdout) == 0
                       ? 0
                       : Fail("cannot write the output");
        case TCommandLine::TMode::Dump:
            quillon::app::RunDump(command.Files[0], command.Delimiter.value_or(','), std::cout);
            return std::cout ? 0 : Fail("cannot write the output");
        case TCommandLine::TMode::Find: {
            const quillon::app::TFindOutcome found = quillon::app::RunFind(command, std::cout);
            if (!std::cout)
                return Fail("cannot write the output");
            // As the window's Find says it: the cells it could not search are no answer.
            if (found.CellsGivenUp > 0)
                std::fprintf(stderr, "quillon: %s\n",
                             quillon::ui::Messages::CellsGivenUpNote(found.CellsGivenUp).toStdString().c_str());
            return found.Found ? 0 : 1;
        }
        case TCommandLine::TMode::Convert: {
            // Only a page takes a look, from the settings file the window would read.
            const auto format = *command.Format;
            const quillon::exports::THtmlLook look = format == TCommandLine::TFormat::Html
                                                         ? quillon::settings::HtmlLookFromSettings(quillon::settings::ProgramSettingsPath())
                                                         : quillon::exports::THtmlLook();
            quillon::app::RunConvert(command, look);
            return 0;
        }
        case TCommandLine::TMode::Editor:
            return quillon::ui::RunEditor(argc, argv, command.Files.empty() ? std::string() : command.Files[0]);
        }
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
    return 0;
}
