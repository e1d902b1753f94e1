// Subcommands of the firmware file: its check, and the update through the bootloader.
#include "cli_command.h"

void addFirmwareCommands(std::vector<CommandDef> &table) { (void)table; }
