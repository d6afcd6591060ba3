#pragma once

// cAssertDisplayFatal: reports a fatal condition. This platform shows no message box: the
// text goes to the log as an error and the program goes on. Any thread.

void cAssertDisplayFatal(const char* text);
