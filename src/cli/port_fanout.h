// fls-cli on several ports at once (a production line): the serial layer and the
// sensor object are one per process, so each port gets a worker process of its own,
// this program again with the same arguments and that one --port.
#pragma once

#include "cli_command.h"

// Runs the parsed command on every port of cl.opt.ports, all at once, and prints each
// port's results in the order the ports were given, as soon as that port and the ones
// before it are done: in human form under a line "== PORT ==", with --json each object
// with "port" added; each stderr line as "fls-cli: PORT: message". The passwords reach
// the workers through their environment. SIGINT and SIGTERM are passed on to the
// workers, and their results are still gathered. Returns 0 when every port succeeded,
// 2 when a worker reported a usage error, else 1.
int RunOnPorts(const CommandLine &cl, const Secrets &secrets);
