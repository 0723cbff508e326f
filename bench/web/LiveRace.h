#pragma once

#include <QString>

// One scripted race on the real main window, its live page on or off: `runs` runs of
// START, SPLIT, STOPP and RESET, one command every few milliseconds. With the page on,
// a client process (RunLiveClients) holds the WebSockets and pollers on the loopback.
// Prints its figures as "name=value" lines; fails loudly (a message on standard error
// and exit code 1) when a client misses a line, gets one twice or out of order.
int RunLiveRace(bool pageOn, int runs, int socketClients, int pollingClients);
