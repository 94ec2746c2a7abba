// The drawing module's entry: the program hands it a command that draws
// to files, its command line already checked.
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "Command.h"
#include "DrawingCommands.h"

extern "C" __attribute__((visibility("default"))) int vellumark_cli_run_drawing(const char* AName,
                                                                                  const std::vector<std::string>* AArgs) {
    static_assert(std::is_same_v<decltype(vellumark_cli_run_drawing), TVellumarkDrawingEntry>);
    cli::SetCommandName(AName);
#define VELLUMARK_RUN_DRAWING(NAME, RUN) \
    if (std::strcmp(AName, NAME) == 0) return cli::RunReporting(cli::RUN, *AArgs);
    VELLUMARK_DRAWING_COMMANDS(VELLUMARK_RUN_DRAWING)
#undef VELLUMARK_RUN_DRAWING
    return cli::Failure(std::string("vellumark-cli: the drawing module has no command '") + AName + "'");
}
