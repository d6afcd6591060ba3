#pragma once

// The launcher's command line: the program's arguments after its name joined into the one
// line the game library reads, as the platform's entry would hand it over.

#include <string>

// argv[1..argc-1] joined by single blanks; an argument holding a blank is put in double
// quotes.
std::string gcJoinCommandLine(int argc, const char* const* argv);
