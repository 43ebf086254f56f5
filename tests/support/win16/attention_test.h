// For tests of the attention requests: whether a request is still being
// followed up.
#pragma once

namespace win16::test {

// Requests whose outcome (brought forward or refused) is not known yet.
int PendingAttentionChecks();

}  // namespace win16::test
