// Implements MakeProcInstance and FreeProcInstance.
//
// There is no data segment to bind a procedure to here, so an instance is
// the procedure itself; what remains of the original's contract is the
// pairing: every instance made is freed once, which is counted so a test
// can find one left behind or freed twice.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "win16/kernel/kernel.h"
#include "win16/kernel/proc_instances.h"

namespace win16 {

namespace {

std::vector<DLGPROC>& Instances() {
  static std::vector<DLGPROC> instances;
  return instances;
}

int misuses = 0;

}  // namespace

int ProcInstancesOutstanding() { return static_cast<int>(Instances().size()); }

int ProcInstanceMisuses() { return misuses; }

}  // namespace win16

DLGPROC MakeProcInstance(DLGPROC lpProc, HINSTANCE hInstance) {
  if (lpProc == nullptr) return nullptr;
  win16::Instances().push_back(lpProc);
  return lpProc;
}

void FreeProcInstance(DLGPROC lpProc) {
  auto& instances = win16::Instances();
  auto it = std::find(instances.begin(), instances.end(), lpProc);
  if (it == instances.end()) {
    ++win16::misuses;
    std::fprintf(stderr, "thermeon: FreeProcInstance: not an instance made and not yet freed\n");
    return;
  }
  instances.erase(it);
}
