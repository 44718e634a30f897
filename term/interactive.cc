#include "term/interactive.h"

#include <sstream>
#include <string>

#include "term/terminal_graph.h"
#include "term/terminal_input.h"
#include "term/terminal_session.h"

namespace term {

host::HostEnd RunInteractive(const host::HostSetup& setup, host::FrontEnd frontEnd, std::ostream& out) {
  // Waiting for a state another kxhost holds happens before the terminal
  // is taken, so the wait shows as a pause of the command, not a blank
  // screen, and a refusal is one plain line.
  util::Result<std::optional<host::HeldState>> held = host::HoldState(setup, frontEnd.notice);
  if (!held) return {host::kFailureStatus, held.status()};
  util::Result<std::unique_ptr<TerminalSession>> opened = TerminalSession::Open();
  if (!opened) {
    return {host::kFailureStatus, opened.status().Context("the interactive host needs a terminal")};
  }
  std::unique_ptr<TerminalSession> session = std::move(opened).value();
  TerminalInput input(*session);
  TerminalGraph graph(*session, input);
  host::HelpBoard help;
  input.SetHelp(&help);
  frontEnd.terminal = &input;
  frontEnd.graph = &graph;
  frontEnd.help = &help;
  host::HostSetup life = setup;
  const bool hostScreen = life.commands.empty();
  if (hostScreen) life.commands = {host::InteractiveCommand{}};
  // The host's screen asks about Ctrl+C; a run without it ends as SIGINT.
  input.SetInterruptsTaken(hostScreen);
  // Whatever the host prints waits until the terminal is back.
  std::ostringstream hostOut;
  host::HostEnd end = host::RunHost(life, frontEnd, hostOut, std::move(held).value());
  session->Restore();
  out << hostOut.str();
  // The host's screen ends in "Quit"; a run ends with its add-in's code.
  if (end.failure.ok() && hostScreen) end.status = 0;
  return end;
}

}  // namespace term
