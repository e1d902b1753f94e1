// Subcommand that reads the sensor's whole journal of settings changes.
#include "cli_command.h"

void addJournalCommands(std::vector<CommandDef> &table) { (void)table; }
