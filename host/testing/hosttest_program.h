#ifndef HOST_TESTING_HOSTTEST_PROGRAM_H_
#define HOST_TESTING_HOSTTEST_PROGRAM_H_

#include <cstdint>
#include <memory>

#include "pc98/program.h"

namespace kxtest {

// HOSTTEST, a small program that the host's own tests start like an
// add-in (never one kxhost ships) to prove the path through the pointer table. It links to the
// host as the add-ins do, registers one more data file (a copy of entry 0
// named workDirectory + "HOSTTEST.DAT") and puts "HOSTTEST saw N" (N the
// data-file count it found) into the first free legend string. It writes
// "HOSTTEST" on the last screen row and leaves it there, then reads one
// line of keys up to CR:
//   ""          ends with exit code 0
//   "exit N"    ends with exit code N
//   "mouse"     adds the legend string "mouse X Y B" (int 33h function 3)
//               and ends with 0
//   "resident"  chains itself into HostExitHook and stays resident; when
//               the host ends it adds "HOSTTEST exit hook", hands its
//               memory to the host and goes on to the previous hook
constexpr uint16_t kHostTestParagraphs = 0x20;
constexpr const char* kHostTestName = "HOSTTEST";
std::unique_ptr<pc98::Program> MakeHostTestProgram();

// HOSTTEST beside the add-ins for the hosts this process starts
// (host::AddTestProgram), once however often it is called. A test's
// kxhost has it from the start (hosttest_registered.cc).
void RegisterHostTest();

}  // namespace kxtest

#endif  // HOST_TESTING_HOSTTEST_PROGRAM_H_
