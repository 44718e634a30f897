#include "term/interactive.h"

#include <sstream>
#include <string>

#include "term/terminal_graph.h"
#include "term/terminal_input.h"
#include "term/terminal_session.h"

namespace term {

int RunInteractive(host::HostSetup setup, std::ostream& out, std::ostream& err) {
  // Waiting for a state another kxhost holds happens before the terminal
  // is taken, so the wait shows as a pause of the command, not a blank
  // screen, and a refusal is one plain line.
  util::Result<std::optional<host::HeldState>> held = host::HoldState(setup);
  if (!held) {
    err << "kxhost: " << held.error() << "\n";
    return host::kFailureStatus;
  }
  util::Result<std::unique_ptr<TerminalSession>> opened = TerminalSession::Open();
  if (!opened) {
    err << "kxhost: the interactive host needs a terminal: " << opened.error() << "\n";
    return host::kFailureStatus;
  }
  std::unique_ptr<TerminalSession> session = std::move(opened).value();
  TerminalInput input(*session);
  TerminalGraph graph(*session, input);
  host::HelpBoard help;
  input.SetHelp(&help);
  setup.terminal = &input;
  setup.graphDisplay = &graph;
  setup.help = &help;
  const bool hostScreen = setup.commands.empty();
  if (hostScreen) setup.commands = {host::InteractiveCommand{}};
  // The host's screen asks about Ctrl+C; a run without it ends as SIGINT.
  input.SetInterruptsTaken(hostScreen);
  // Whatever the host says waits until the terminal is back.
  std::ostringstream hostOut, hostErr;
  int status = host::RunHost(setup, hostOut, hostErr, std::move(held).value());
  session->Restore();
  out << hostOut.str();
  err << hostErr.str();
  // The host's screen ends in "Quit"; a run ends with its add-in's code.
  if (!hostErr.str().empty()) return status;
  return hostScreen ? 0 : status;
}

}  // namespace term
