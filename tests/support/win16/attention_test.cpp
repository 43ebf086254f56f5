// Implements the tests' view of the attention requests (attention_test.h).
#include "support/win16/attention_test.h"

#include "win16/user/desktop/attention_followup.h"

int win16::test::PendingAttentionChecks() { return PendingAttentionFollowUps(); }
