#pragma once

#include <cstdint>
#include <functional>

// The orderly end of the program from any thread is a close request to the main window.
// Until the main window exists (and in tests) the requests go to whatever sink is connected.
using CloseRequestSink = std::function<void()>;
void SetCloseRequestSink(CloseRequestSink sink);
void PostCloseRequest();

// How many close requests have been posted here since the process started, from any thread: a
// change across a piece of work tells that it (or something meanwhile) asked the program to end.
std::uint64_t CloseRequestsPosted();
