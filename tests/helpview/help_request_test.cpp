// The request lines between the monitor's help service and its viewer.
#include <gtest/gtest.h>

#include <string>

#include "helpview/help_request.h"

namespace {

using helpview::HelpRequest;

// Sends a show request through FormatRequest and back through ParseRequest, then checks what each
// of them refuses. A request is one line of words separated by spaces, with the path last, so that
// a path may hold spaces itself.
TEST(HelpRequestLine, CarriesTheTopicTheOwnerAndWhereTheOwnerIs) {
  HelpRequest show;
  show.kind = HelpRequest::Kind::kShow;
  show.context = 3;
  show.owner = 4194305;
  show.owner_frame = {-1920, 40, 390, 230};  // on a screen left of the primary one
  show.path = "/opt/my tools/thermeon.hlp";
  const auto line = helpview::FormatRequest(show);
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(*line, "show 3 4194305 -1920 40 390 230 /opt/my tools/thermeon.hlp\n");
  // The formatted line carries its line end, but ParseRequest is given the line without it.
  const auto back = helpview::ParseRequest(line->substr(0, line->size() - 1));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->kind, HelpRequest::Kind::kShow);
  EXPECT_EQ(back->context, 3u);
  EXPECT_EQ(back->owner, 4194305u);
  EXPECT_EQ(back->owner_frame, show.owner_frame);
  EXPECT_EQ(back->path, show.path);
}

TEST(HelpRequestLine, RefusesWhatIsNoRequest) {
  for (const char* line : {"show 5 0 /a.hlp", "show 5 0 0 0 0 /a.hlp", "show 5 0 x 0 0 0 /a.hlp",
                           "show 5 0 0 0 0 99999999999 /a.hlp", "show -5 0 0 0 0 0 /a.hlp",
                           "quit now", "describe me", "", "hello"}) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(helpview::ParseRequest(line).has_value());
  }
  HelpRequest torn;
  torn.kind = HelpRequest::Kind::kShow;
  // Written out as it is, this path would break the line in two, and the second would read as a
  // request to quit.
  torn.path = "/tmp/x\nquit";
  EXPECT_FALSE(helpview::FormatRequest(torn).has_value()) << "a line end cannot travel";
  torn.path = std::string(helpview::kMaxRequestBytes, 'p');
  EXPECT_FALSE(helpview::FormatRequest(torn).has_value()) << "nor a line the viewer drops";
}

}  // namespace
