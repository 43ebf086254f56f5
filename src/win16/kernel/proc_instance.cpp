// Implements MakeProcInstance and FreeProcInstance.
//
// There is no data segment to bind a procedure to here, so an instance is
// the procedure itself; what remains of the original's contract is the
// pairing: every instance made is freed once. The instances out are
// counted, so a test can find one left behind; freeing something that is
// no instance out is a balance fault (balance_check.h).
#include <algorithm>
#include <vector>

#include "win16/kernel/balance_check.h"
#include "win16/kernel/kernel.h"
#include "win16/kernel/proc_instances.h"

namespace win16 {

namespace {

std::vector<DLGPROC>& Instances() {
  static std::vector<DLGPROC> instances;
  return instances;
}

}  // namespace

int ProcInstancesOutstanding() { return static_cast<int>(Instances().size()); }

}  // namespace win16

DLGPROC MakeProcInstance(DLGPROC lpProc, HINSTANCE hInstance) {
  if (lpProc == nullptr) return nullptr;
  win16::Instances().push_back(lpProc);
  return lpProc;
}

void FreeProcInstance(DLGPROC lpProc, win16::SourceLocation where) {
  auto& instances = win16::Instances();
  auto it = std::find(instances.begin(), instances.end(), lpProc);
  if (!win16::CheckBalance(it != instances.end(), "FreeProcInstance",
                           "not an instance made by MakeProcInstance and not yet freed", where)) {
    return;
  }
  instances.erase(it);
}
