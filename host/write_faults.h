#ifndef HOST_WRITE_FAULTS_H_
#define HOST_WRITE_FAULTS_H_

#include "pc98/io_faults.h"
#include "util/safe_file.h"

namespace host {

// The machine's full disk (kxhost --fault disk-full) for a file the host
// writes itself (a picture, a parameter file): its bytes come out of the
// same room as the add-ins' writes.
inline util::WriteFaults DiskFaults(pc98::IoFaults& faults) {
  util::WriteFaults w;
  if (faults.limitsWrites()) w.fits = [&faults](uint64_t bytes) { return faults.Spend(bytes); };
  return w;
}

}  // namespace host

#endif  // HOST_WRITE_FAULTS_H_
