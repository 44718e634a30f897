#ifndef CALC_TEST_SUPPORT_H_
#define CALC_TEST_SUPPORT_H_

// Shared by the tests: a machine whose drive A is a fresh host folder, and
// a way to run code as a program (for the run-time error stop).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "pc98/machine.h"
#include "testing/temp_folder.h"

namespace calc::testing {

// A machine with A: mapped to a temporary folder.
struct MachineOnTempDrive {
  MachineOnTempDrive() { EXPECT_TRUE(machine.files().MapDrive(0, dir.path())); }
  kxtest::TempFolder dir{"calc"};
  pc98::Machine machine;
};

// Runs `body` as the program "T" and answers how it ended.
inline pc98::ExecResult RunAsProgram(pc98::Machine& machine, std::function<int(pc98::Machine&)> body) {
  class Body : public pc98::Program {
   public:
    explicit Body(std::function<int(pc98::Machine&)> f) : f_(std::move(f)) {}
    int Main(pc98::Machine& m, const std::vector<std::string>&) override { return f_(m); }

   private:
    std::function<int(pc98::Machine&)> f_;
  };
  machine.processes().Register("T", 0x100, [body] { return std::make_unique<Body>(body); });
  return machine.processes().Exec("T", "");
}

}  // namespace calc::testing

#endif  // CALC_TEST_SUPPORT_H_
