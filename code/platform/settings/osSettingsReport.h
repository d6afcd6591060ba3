#pragma once

// What the settings layer could not do, said once as a text: a warning or an error, handed to
// the reporter its user installs (the foundation routes it into its log), to standard error
// while none is. Any thread may report; install the reporter before the store is used.

enum class osSettingsReportKind {
    Warning,
    Error,
};

using osSettingsReporter = void (*)(void* user, osSettingsReportKind kind, const char* text);

// Installs reporter (null: standard error again) with the user pointer it is called with;
// returns the reporter it replaces.
osSettingsReporter osSettingsSetReporter(osSettingsReporter reporter, void* user);

void osSettingsReport(osSettingsReportKind kind, const char* format, ...) __attribute__((format(printf, 2, 3)));
