#include <cstdio>
#include <exception>
#include <iostream>


#include "app/CommandLine.h"
#include "app/Commands.h"
#include "app/HeapTuning.h"
#include "ui/Application.h"
#include "ui/HtmlLookSettings.h"

namespace {

int Fail(const std::string& message)
{
    std::fprintf(stderr, "quillon: %s\n", message.c_str());
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    quillon::app::UseHugePagesForTheHeap(argv);
    using quillon::app::TCommandLine;
    std::vector<std::string> arguments(argv + 1, argv + argc);
    try {
        const TCommandLine command = quillon::app::ParseCommandLine(arguments);
        switch (command.Mode) {
        case TCommandLine::TMode::Help:
            std::fputs(quillon::app::HelpText(), stdout);
            return 0;
        case TCommandLine::TMode::Dump:
            quillon::app::RunDump(command.Files[0], command.Delimiter.value_or(','), std::cout);
            return std::cout ? 0 : Fail("cannot write the output");
        case TCommandLine::TMode::Convert: {
            const char* delimiter = command.Delimiter ? &*command.Delimiter : nullptr;
            // Only a page takes a look, from the settings beside the program.
            const auto format = *command.Format;
            const quillon::exports::THtmlLook look = format == TCommandLine::TFormat::Html
                                                         ? quillon::ui::HtmlLookFromSettings(quillon::ui::SettingsBesideProgram())
                                                         : quillon::exports::THtmlLook();
            quillon::app::RunConvert(command.Files[0], command.Files[1], delimiter, format, look);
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
