#pragma once

// The process command line and the look-up of its options. An option is a '/' and its
// name anywhere in the line, matched without regard to ASCII case; its value follows
// after one blank or '=' (further blanks skipped), in double quotes or up to the next
// blank, and comes back in lower case. Only the first 255 characters of the line are
// examined. The line is set once at start-up on the main thread, before any look-up.

class cStr;

// Logs "Command line: %s" ("???" for null) and keeps the pointer, not a copy: the text
// must outlive every look-up.
void cSetCommandLine(const char* text);

// True when the option is present, its value (empty when it has none) then in value;
// value may be null to test presence only. False without a command line (value is
// not touched) or without the option.
bool cGetCommandLineValue(const char* name, cStr* value);
