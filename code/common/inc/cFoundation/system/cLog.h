#pragma once

// The process-wide log: every message is formatted (printf rules, at most 511
// characters) and handed with its kind to one callback, under one lock, so messages
// from several threads arrive one at a time. The callback runs inside that lock and
// must not wait for another thread that logs.

enum cLogType : int {
    cLogType_Info = 0,
    cLogType_Warning = 1,
    cLogType_Error = 2,
    cLogType_Raw = 3, // no prefix
};

using cLogCallback = void (*)(void* user, cLogType kind, const char* text);

// Writes the kind's prefix, the text and a line feed to standard error.
void cLogDefaultSink(void* user, cLogType kind, const char* text);

// Installs the callback and its user pointer; returns the callback installed before.
// A null callback silences the log.
cLogCallback cLogSetCallback(cLogCallback callback, void* user);

void cLogInfo_(const char* format, ...) __attribute__((format(printf, 1, 2)));
void cLogWarn_(const char* format, ...) __attribute__((format(printf, 1, 2)));
void cLogError_(const char* format, ...) __attribute__((format(printf, 1, 2)));
void cLogRaw_(const char* format, ...) __attribute__((format(printf, 1, 2)));
