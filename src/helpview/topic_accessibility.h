// What screen readers find of the help topic: a read-only text object named
// by the topic's title, whose text is the topic's words, read, selected
// and walked through like any text. (Qt's own interface reads a read-only
// browser as an unnamed label.)
#pragma once

namespace helpview {

// Gives Qt the topic's interface for every HelpBrowser; once, before the
// first is made.
void InstallTopicAccessibility();

}  // namespace helpview
